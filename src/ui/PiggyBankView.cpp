// The piggy bank in the lobby: what its button and window show, and the button that opens
// the window.

#include "ui/PiggyBankView.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "common/GlobalDefine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "progress/PiggyBank.h"
#include "progress/PlayerPrefsKeys.h"
#include "ui/MainButtonManager.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// One look among several: a node that more than one look holds stays shown with any of them.
void ShowLook(
    PiggyBank::Look shown,
    std::initializer_list<std::pair<PiggyBank::Look, const std::vector<engine::Node*>*>> looks) {
  // The hiding pass runs over all looks before the showing pass. In a single pass, a hidden look
  // listed after the shown one would switch off the nodes they share.
  for (bool show : {false, true})
    for (const auto& [look, nodes] : looks)
      if ((look == shown) == show)
        for (engine::Node* node : *nodes)
          if (node) node->SetActive(show);
}

void SetText(engine::Text* label, int number) {
  if (label) label->SetText(std::to_string(number));
}

}  // namespace

// Fills the button and the window together, so either is right whichever is visible. Every label,
// image and node may be missing and is then skipped.
void PiggyBankView::Show(int fill, int clearLevel) const {
  if (button) button->SetActive(clearLevel > PiggyBank::kLastLevelWithoutFill);
  const float percent = PiggyBank::Percent(fill);
  SetText(buttonLabel, fill);
  SetText(windowLabel, fill);
  SetText(halfWayLabel, PiggyBank::kHalfWay);
  SetText(maxLabel, GlobalDefine::GetPiggyBankMax());
  if (halfWayMark) {
    const float share = PiggyBank::HalfWayShare();
    // Both x anchors get the same share, which pins the mark to one point of the gauge's width;
    // its y anchors keep the values from the layout.
    halfWayMark->SetAnchors({share, halfWayMark->AnchorMin().y},
                            {share, halfWayMark->AnchorMax().y});
  }
  if (buttonFill) buttonFill->fillAmount = percent;
  if (gauge) gauge->SetPercent(percent);
  engine::log::Info("COIN_BOX_CHANGES : {} / percent : {}", fill, percent);

  using Look = PiggyBank::Look;
  // The button tells only two looks apart, while the window has a third between base and full.
  ShowLook(PiggyBank::ButtonLook(fill),
           {{Look::Base, &buttonBaseLook}, {Look::Full, &buttonFullLook}});
  ShowLook(PiggyBank::WindowLook(fill), {{Look::Base, &windowBaseLook},
                                         {Look::Normal, &windowNormalLook},
                                         {Look::Full, &windowFullLook}});
}

// Both values are read from the prefs on each call and nothing here watches them, so call this
// again after the stored fill or cleared level changes.
void UIManager::RefreshPiggyBank() {
  engine::PrefsStore& prefs = engine().Prefs();
  piggyBank.Show(PiggyBank::ReadFill(prefs), keys::Read(prefs, keys::kClearLevel));
}

void MainButtonManager::OnButton_PiggyBank() {
  UIManager* ui = context_.ui;
  // The first entry of leftItemPopup is taken as the piggy bank window, so the order of that list
  // matters. An empty list or null entry ends in the log before any sound or window change.
  engine::Node* window = leftItemPopup.empty() ? nullptr : leftItemPopup[0];
  if (!ui || !window) {
    engine::log::Error("no piggy bank window");
    return;
  }
  if (ui->audioManager) ui->audioManager->ScrollSoundPlay();
  ui->Open_Popup_Aim(*window, false);
  ui->OpenWindow(Window::PiggyBank);
}

}  // namespace game
