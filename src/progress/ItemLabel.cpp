/*
 * Shows one item's icon and stock through two references, each looked up by child name when not
 * already set. SetItem keeps a valid number and hands over to Refresh, which reads the stock from
 * the prefs. Nothing here watches the prefs, so Refresh has to be called after the stock changes.
 */
#include "progress/ItemLabel.h"

#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"

namespace game {
namespace {

template <class T>
void FillFromChild(const engine::Node& node, const char* name, T*& reference) {
  // A reference set beforehand wins over the child of that name.
  if (reference) return;
  if (engine::Node* child = node.Find(name)) reference = child->GetComponent<T>();
}

}  // namespace

void ItemLabel::FindReference() {
  FillFromChild(node(), "Icon", icon);
  FillFromChild(node(), "Count", count);
}

void ItemLabel::SetItem(int item) {
  if (item < 0 || item > 3) {
    engine::log::Warning("{}'{}': item {} is not 0..3; kept item {}", LogPrefix(), node().Path(),
                         item, item_);
    return;
  }
  item_ = item;
  Refresh();
}

void ItemLabel::Refresh() {
  // Before the first SetItem item_ is -1, which is no index into iconSprites.
  if (item_ < 0) return;
  FindReference();  // parts may have been added after the label
  if (icon)
    icon->SetSprite(iconSprites[item_]);
  else
    engine::log::Error("{}'{}' has no icon (field `icon` or child \"Icon\")", LogPrefix(),
                       node().Path());
  if (count)
    count->SetText(std::to_string(keys::Read(engine().Prefs(), keys::ItemCount(item_))));
  else
    engine::log::Error("{}'{}' has no count (field `count` or child \"Count\")", LogPrefix(),
                       node().Path());
}

}  // namespace game
