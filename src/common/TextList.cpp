/*
 * Writes texts to a group of labels, one by one through SetOne, which logs a null entry by its
 * index and lets the rest go on.
 */
#include "common/TextList.h"

#include <algorithm>

#include "common/LogPrefix.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace game {

void TextList::SetText(std::span<const std::string> texts) {
  // With three labels and two texts, labels 0 and 1 are written and label 2 keeps its text.
  const size_t shown = std::min(textList.size(), texts.size());
  for (size_t i = 0; i < shown; ++i) SetOne(i, texts[i]);
}

void TextList::SetText(std::string_view text) {
  for (size_t i = 0; i < textList.size(); ++i) SetOne(i, std::string(text));
}

void TextList::SetOne(size_t index, std::string text) {
  if (engine::Text* label = textList[index])
    label->SetText(std::move(text));
  else
    engine::log::Error("{}`textList` entry {} is no label", LogPrefix(), index);
}

}  // namespace game
