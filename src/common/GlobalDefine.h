#pragma once
// The game's small shared helpers: the stored date forms, the countdown label, lists kept as
// one CSV line, and the score table.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace engine {
class WallClock;
}

namespace game {

class GlobalDefine {
 public:
  GlobalDefine() = delete;

  /// The moment in the custom format ("yyyyMMdd", "yyyyMMdd-HH:mm:ss"), invariant culture.
  static std::string TimeToString(engine::DateTime time, std::string_view format);
  /// The moment a stored text stands for: read exactly in the format, else read as any usual
  /// date text and normalised through the format. None when the text is no date at all: only a
  /// damaged store gives that, and callers treat the key as absent.
  static std::optional<engine::DateTime> ToDateTime(std::string_view text, std::string_view format);
  /// Whole seconds from now to the next midnight of now's own calendar, truncated toward zero
  /// (0 in the last second of a day, 86400 at midnight).
  static int GetSeconds_UntilTommorow(engine::DateTime now);
  /// The same from the clock's local now.
  static int GetSeconds_UntilTommorow(const engine::WallClock& clock);
  /// "HH:MM:SS" with hours not wrapped at 24 (90061 gives "25:01:01"); each field has at least
  /// two digits, a negative field a leading '-'.
  static std::string GetTimeString(int seconds);

  // --- lists as one CSV line (the reader's dialect) ---

  /// The items of a CSV line converted to T (int, float, bool, std::string); empty text gives
  /// an empty list; an item that does not convert is skipped with a warning.
  template <class T>
  static std::vector<T> CSVToList(std::string_view text);
  /// As CSVToList<int>, but items that are not integers are skipped silently.
  static std::vector<int> CSVToListInt(std::string_view text);
  /// Items joined by the delimiter; an item holding a delimiter, quote, CR or LF is quoted
  /// with its quotes doubled.
  static std::string ListToCSV(const std::vector<std::string>& items);
  static std::string ListToCSV(const std::vector<int>& items);
  static std::string ListToCSV(const std::vector<float>& items);
  static std::string ListToCSV(const std::vector<bool>& items);
  /// The quote of written lists (the second special character), '"' unless set.
  static char Quote();
  static void Quote(char quote);
  /// The delimiter of written lists (the first special character), ',' unless set.
  static char Delimiter();
  static void Delimiter(char delimiter);
  /// When set, the list functions log each item as "list[{0}] = {1}" and each written line.
  static inline bool showCSVLog = false;

  // --- points ---

  /// Points for each bubble of a popped group of cellPopCount at the turn's combo;
  /// popCount does not enter. Not finite gives 0.
  static int GetScore_Pop(int popCount, int cellPopCount, int comboCount);
  /// 100 for every dropped bubble, whatever the count.
  static int GetScore_Drop(int dropCount);
  /// 500 for every shot left over when a level is cleared.
  static int GetScore_RemainMove();
  /// Bomb gauge charge per collected bubble.
  static float IncreaseGage_Bomb();

  // --- piggy bank ---

  /// The most coins the piggy bank holds.
  static constexpr int GetPiggyBankMax() { return 500; }

  // --- items ---

  /// Coins for one purchase (3 of the item), by item number: bomb, rainbow, lightning, laser.
  static constexpr std::array<int, 4> specialBubblePrice{30, 20, 30, 40};
  /// Each item's icon, by item number.
  static constexpr std::array<const char*, 4> itemSprites{
      "Bubble_Item_0_bomb", "Bubble_Item_1_rainbow", "Bubble_Item_2_lightning",
      "Bubble_Item_3_laser"};

  // --- tutorials ---

  /// The levels with first-play hints; item and bubble tutorials open only above the last.
  static constexpr std::array<int, 3> TutorialLevel{1, 2, 3};
};

}  // namespace game
