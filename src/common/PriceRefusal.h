#pragma once
// A tap on a price the coin balance cannot pay: the price shakes sideways and flashes red, and
// the error sound plays, so the player sees why nothing happened. Every purchase of the game
// shows it on the price that was tapped.

namespace engine {
class Node;
}

namespace game {

class AudioManager;

/// Shakes the price tag (the bought button, in canvas units) and flashes its price label (its
/// last text child, the one over the shadow) red, then both are as they were; plays the error
/// sound. Runs on real time, so a paused game shows it too. A tap while it runs starts it
/// again from the tag's rest.
void ShowPriceRefused(engine::Node& tag, AudioManager* audio);

}  // namespace game
