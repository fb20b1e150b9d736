#pragma once
// `plinkwhirl sim`: plays a level file headless on the virtual clock through the same calls a
// player's touches and buttons make, and prints what every shot did as one JSON object.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// One entry of the shot list.
struct SimShot {
  struct Aim {
    double degrees;  // from straight up, negative to the left
  };
  struct Cell {
    int index;  // pool cell whose centre the touch goes to
  };
  struct Swap {};
  struct Item {
    int num;  // readies this booster item for the next shot
  };
  struct Cancel {};    // cancels the readied item
  struct Continue {};  // out of shots: the coin continue on offer
  struct Decline {};   // out of shots: the offer's close, which fails the level
  std::variant<Aim, Cell, Swap, Item, Cancel, Continue, Decline> what;
  std::string text;  // the entry as written
};

/// The entries of "12;-30.5;cell:40;swap;item:3;cancel;continue;decline" in order; none, with
/// the bad entry in error, when an entry is not a number, "cell:N" with N at least 0, "swap",
/// "item:K" with K from 0 to 3, "cancel", "continue" or "decline". Empty entries are skipped.
std::optional<std::vector<SimShot>> ParseSimShots(std::string_view list, std::string* error);

/// What one entry did.
struct SimTurn {
  nlohmann::ordered_json aim;  // the angle for an aim, else the entry text
  std::optional<int> target;
  std::optional<int> landed;
  int color = -1;
  int popped = 0;
  int dropped = 0;
  int score = 0;
  int combo = 0;
  int shotsLeft = 0;
  std::array<bool, 3> stars{};
  /// The booster item readied for this entry's shot (after an item or cancel entry: the one
  /// readied then), -1 for none.
  int item = -1;
  /// The bomb and laser gauges once the entry is over, from 0 to 1.
  std::array<float, 2> gauges{};
};

/// The whole run.
struct SimReport {
  int level = 0;
  int gridX = 11;
  int gridY = 64;
  std::vector<SimTurn> turns;
  std::string result = "playing";  // "cleared", "out_of_shots", "failed" or "playing"
  int score = 0;
  int shotsLeft = 0;
  std::vector<std::string> board;  // "index:code" of every cell holding a bubble
  /// The clear once its sequence has run to its end (none unless cleared).
  struct Clear {
    int stars = 0;
    int bonusShots = 0;
    int finalScore = 0;
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();  // changed keys: values
  };
  std::optional<Clear> clear;
  /// A daily mission's type, its clear flag as stored after the run, and what its clear pays.
  struct Daily {
    int type = 0;
    std::string flag;
    bool cleared = false;
    int rewardCoin = 0;
    std::array<int, 4> rewardItems{};
  };
  std::optional<Daily> daily;
  int coins = 0;
  std::array<int, 4> items{};  // bomb, rainbow, lightning, laser
};

/// The report as the JSON object the command prints.
nlohmann::ordered_json SimJson(const SimReport& report);

struct SimOptions {
  std::string levelFile;
  /// The game data folder (the level count and summary the scene start reads).
  std::string dataDir;
  uint32_t seed = 0;
  std::string shots;
  /// Stock of the four items at the start, "A,B,C,D" (bomb, rainbow, lightning, laser); empty:
  /// as stored.
  std::string items;
  /// The coin balance before the level starts; none: as stored.
  std::optional<int> coins;
  /// Plays in the scene with its lobby, HUD and windows, as the game builds it (the check that
  /// the run without them plays the same).
  bool withWindows = false;
  /// Told once the level is ready for its first shot (a benchmark times the turns from there).
  std::function<void()> onReady{};
  /// Plays today's daily mission of this type (1..4) instead of levelFile; 0: none.
  int dailyType = 0;
};

/// The stock list "A,B,C,D" of four whole numbers of at least 0; none, with the reason in
/// error, otherwise.
std::optional<std::array<int, 4>> ParseSimItems(std::string_view list, std::string* error);

/// Plays the level file in the game scene on the engine (virtual clock; without its windows
/// unless withWindows) and writes the JSON line to out: 0. The run stops once the level is cleared
/// or failed, and at the out-of-shots offer unless the next entry answers it (after a continue it
/// goes on). A file or shot list that cannot be used: one line naming the file (or the entry) and
/// the problem to err, 2.
int RunSim(const SimOptions& options, engine::Engine& engine, std::ostream& out, std::ostream& err);

}  // namespace app
