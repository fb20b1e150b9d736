#pragma once
// The lobby pager: three pages side by side (shop, level map, settings) shown through a
// horizontal scrollbar whose value runs 0..1 across them. The tab buttons move it; dragging
// the pages is off unless isEnableDrag.

#include <vector>

#include "engine/ui/PointerHandler.h"
#include "session/SessionUi.h"

namespace engine {
class Scrollbar;
}

namespace game {

class Page_Swiper : public engine::PointerHandler, public PageView {
 public:
  /// Horizontal scroll position of the pages, 0 to 1.
  engine::Scrollbar* scrollbar = nullptr;
  int size = 3;
  int startPage = 0;
  int currentPage = 0;
  /// Share of the remaining distance covered per frame (taken within 0..1).
  float speed = 1;
  bool isEnableDrag = false;
  /// Horizontal pointer movement of the last drag event that flips a page.
  float scroll_drag = 18;
  /// The scrollbar value of each page: i / (size - 1).
  std::vector<float> pos;
  float distance = 0;
  float targetpos = 0;
  float curpos = 0;
  bool isdrag = false;

  /// currentPage = startPage, the page positions for size, then SetPage(currentPage).
  void Initialize();
  /// Aims at page; without dragging the scrollbar jumps there at once (and is held there every
  /// frame after). A page outside 0..size-1 is logged and ignored.
  void SetPage(int page) override;
  /// The position of the page whose half-width band holds the scrollbar's value (that page
  /// becomes currentPage); 0, currentPage kept, when none does.
  float NearestPage();

  /// Drags only while isEnableDrag.
  int HandledEvents() const override { return isEnableDrag ? kDrag : 0; }
  /// curpos = the nearest page.
  void OnBeginDrag(const engine::UiPointer& p) override;
  /// Marks the drag as running (the pages follow the scrollbar meanwhile).
  void OnDrag(const engine::UiPointer& p) override;
  /// Aims at the nearest page; a drag that stayed on its page flips one page when the last
  /// movement passed scroll_drag (rightwards back, leftwards on), within the pages.
  void OnEndDrag(const engine::UiPointer& p) override;

 protected:
  void Start() override { Initialize(); }
  void Update() override;

 private:
  float Value() const;
};

}  // namespace game
