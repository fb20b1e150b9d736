/*
 * Keeps a paged view on one page by turning a page number into a scrollbar value. Initialize works
 * out the value of each page, SetPage and the end of a drag choose the target among them, and
 * Update carries the scrollbar there every frame. While a drag runs, Update stands aside so that
 * the pointer alone moves the pages.
 */
#include "ui/PageSwiper.h"

#include <algorithm>

#include "common/LogPrefix.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"

namespace game {

void Page_Swiper::Initialize() {
  currentPage = startPage;
  // Three pages lie 0.5 apart, at 0, 0.5 and 1; a single page gets 0, which avoids dividing by
  // zero.
  distance = size > 1 ? 1.f / static_cast<float>(size - 1) : 0.f;
  pos.assign(static_cast<size_t>(std::max(size, 0)), 0.f);
  for (int i = 0; i < size; ++i) pos[static_cast<size_t>(i)] = static_cast<float>(i) * distance;
  SetPage(currentPage);
}

void Page_Swiper::SetPage(int page) {
  if (pos.empty()) Initialize();  // before Start: the positions are needed now
  if (page < 0 || page >= static_cast<int>(pos.size())) {
    engine::log::Error("{}no page {} of {}", LogPrefix(), page, pos.size());
    return;
  }
  currentPage = page;
  targetpos = pos[static_cast<size_t>(page)];
  if (!isEnableDrag && scrollbar) scrollbar->SetValue(targetpos);
}

float Page_Swiper::Value() const {
  return scrollbar ? scrollbar->Value() : targetpos;
}

float Page_Swiper::NearestPage() {
  const float value = Value();
  for (size_t i = 0; i < pos.size(); ++i) {
    // With three pages the middle band runs from 0.25 to 0.75, so a value of 0.6 picks page 1.
    if (pos[i] - distance / 2 < value && value < pos[i] + distance / 2) {
      currentPage = static_cast<int>(i);
      return pos[i];
    }
  }
  return 0;
}

void Page_Swiper::Update() {
  if (isdrag || !scrollbar) return;
  // Without dragging the pages stay put on their page, also when a resize of the window has
  // moved them (the scroll view then reports another value).
  const float value = scrollbar->Value();
  // A speed of 0.25 moves from 0 towards 0.5 by 0.125 in the first frame, then by ever smaller
  // steps.
  scrollbar->SetValue(isEnableDrag ? value + (targetpos - value) * std::clamp(speed, 0.f, 1.f)
                                   : targetpos);
}

void Page_Swiper::OnBeginDrag(const engine::UiPointer&) {
  if (isEnableDrag) curpos = NearestPage();
}

void Page_Swiper::OnDrag(const engine::UiPointer&) {
  if (isEnableDrag) isdrag = true;
}

void Page_Swiper::OnEndDrag(const engine::UiPointer& p) {
  if (!isEnableDrag) return;
  isdrag = false;
  targetpos = NearestPage();
  // A drag that already reached another page keeps that target, so a fast one does not flip twice.
  if (targetpos != curpos) return;
  // The 1.01 leaves room for rounding in the float sum, so the last page stays reachable.
  if (p.delta.x > scroll_drag && curpos - distance >= 0) {
    targetpos = curpos - distance;
    currentPage -= 1;
  } else if (p.delta.x < -scroll_drag && curpos + distance <= 1.01f) {
    targetpos = curpos + distance;
    currentPage += 1;
  }
}

}  // namespace game
