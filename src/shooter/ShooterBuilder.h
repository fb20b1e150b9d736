#pragma once
// Builds the shooter's scene objects: the guide line with its segments and dots, the target
// ring, the item markers, the current and next bubble pictures and the rotating base.

#include "board/BoardContext.h"

namespace engine {
class Node;
}

namespace game {

class BubbleShooter;

/// A "BubbleShooter" node under parent with its display objects wired into the component's
/// fields (segments: kGuideSegmentCount, dots created by CreateGuideLineDot). Sprites "Guide_Dot",
/// "Guide_Ring" and the bubble pictures; a missing sprite only warns. The shooter takes its
/// managers from the context, which must outlive it.
BubbleShooter& BuildBubbleShooter(engine::Node& parent, const BoardContext& context = kNoBoard);

}  // namespace game
