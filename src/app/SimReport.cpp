// The sim's shot list and its JSON report.

#include <charconv>
#include <cmath>

#include "app/Sim.h"

namespace app {

namespace {

// Returns a view into the caller's text, not a copy, so the result is valid only as long as that
// text. Blank input shrinks to an empty view.
std::string_view Trim(std::string_view text) {
  // isspace is undefined for negative values, so the cast keeps bytes above 127 in range where
  // char is signed.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Succeeds only if the number uses up the whole text: as an int, "12x" and "3.5" stop early and
// fail. Empty text, a leading space or plus sign, and values too large for T fail as well.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<SimShot> ParseShot(std::string_view entry) {
  constexpr std::string_view kCell = "cell:", kItem = "item:";
  // Swap is only the starting value; the branches below replace it. The text is copied because
  // entry is a view into the list.
  SimShot shot{SimShot::Swap{}, std::string(entry)};
  if (entry == "swap") return shot;
  if (entry == "cancel") {
    shot.what = SimShot::Cancel{};
    return shot;
  }
  if (entry == "continue") {
    shot.what = SimShot::Continue{};
    return shot;
  }
  if (entry == "decline") {
    shot.what = SimShot::Decline{};
    return shot;
  }
  if (entry.starts_with(kItem)) {
    int num = -1;
    if (!ParseWhole(entry.substr(kItem.size()), num) || num < 0 || num > 3) return std::nullopt;
    shot.what = SimShot::Item{num};
    return shot;
  }
  if (entry.starts_with(kCell)) {
    int index = -1;
    // There is no upper limit here because the pool's size depends on the level; PointerTarget
    // compares the index with it when the shot is played.
    if (!ParseWhole(entry.substr(kCell.size()), index) || index < 0) return std::nullopt;
    shot.what = SimShot::Cell{index};
    return shot;
  }
  double degrees = 0;
  // from_chars also accepts "inf" and "nan", which are no use as angles, hence the finite check.
  if (!ParseWhole(entry, degrees) || !std::isfinite(degrees)) return std::nullopt;
  shot.what = SimShot::Aim{degrees};
  return shot;
}

// An absent value becomes JSON null, so the key still appears in every turn.
nlohmann::ordered_json OrNull(const std::optional<int>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::optional<std::vector<SimShot>> ParseSimShots(std::string_view list, std::string* error) {
  std::vector<SimShot> shots;
  while (!list.empty()) {
    size_t end = list.find(';');
    std::string_view entry = Trim(list.substr(0, end));
    // The npos test is needed for the last entry: npos + 1 wraps to 0, which would keep the same
    // list and loop forever.
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    if (entry.empty()) continue;
    std::optional<SimShot> shot = ParseShot(entry);
    if (!shot) {
      if (error)
        *error = "shot '" + std::string(entry) +
                 "' is not an angle, cell:N, swap, item:K, cancel, continue or decline";
      // One bad entry discards the shots already parsed, whereas an empty list yields an empty
      // vector.
      return std::nullopt;
    }
    shots.push_back(std::move(*shot));
  }
  return shots;
}

std::optional<std::array<int, 4>> ParseSimItems(std::string_view list, std::string* error) {
  std::array<int, 4> stock{};
  // The loop consumes list, so the error message needs its own copy.
  const std::string whole(list);
  for (size_t k = 0; k < stock.size(); ++k) {
    size_t end = list.find(',');
    // The first three numbers must be followed by a comma and the fourth must not: "1,2,3" fails
    // at k = 2, "1,2,3,4,5" at k = 3.
    if ((k + 1 < stock.size()) == (end == std::string_view::npos) ||
        !ParseWhole(Trim(list.substr(0, end)), stock[k]) || stock[k] < 0) {
      if (error) *error = "--items '" + whole + "' is not four whole numbers A,B,C,D of 0 or more";
      return std::nullopt;
    }
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
  }
  return stock;
}

nlohmann::ordered_json SimJson(const SimReport& report) {
  // Keys in the documented order, so the line reads as the interface describes it.
  nlohmann::ordered_json turns = nlohmann::ordered_json::array();
  for (const SimTurn& t : report.turns) {
    nlohmann::ordered_json turn;
    turn["aim"] = t.aim;
    turn["target"] = OrNull(t.target);
    turn["landed"] = OrNull(t.landed);
    turn["color"] = t.color;
    turn["popped"] = t.popped;
    turn["dropped"] = t.dropped;
    turn["score"] = t.score;
    turn["combo"] = t.combo;
    turn["shotsLeft"] = t.shotsLeft;
    turn["stars"] = t.stars;
    turn["item"] = t.item;
    // Hundredths, as the gauges step.
    turn["gauges"] = {std::round(double{t.gauges[0]} * 100) / 100,
                      std::round(double{t.gauges[1]} * 100) / 100};
    turns.push_back(std::move(turn));
  }
  nlohmann::ordered_json out;
  out["level"] = report.level;
  out["grid"] = {report.gridX, report.gridY};
  out["turns"] = std::move(turns);
  out["result"] = report.result;
  out["score"] = report.score;
  out["shotsLeft"] = report.shotsLeft;
  out["board"] = report.board;
  // These keys exist only for a cleared run; this "stars" is a count, while each turn's "stars" is
  // an array of three flags.
  if (report.clear) {
    out["stars"] = report.clear->stars;
    out["bonusShots"] = report.clear->bonusShots;
    out["finalScore"] = report.clear->finalScore;
    out["saved"] = report.clear->saved;
  }
  if (report.daily) {
    const SimReport::Daily& daily = *report.daily;
    // Each inner pair starts with a string, so the library builds an object here rather than an
    // array.
    out["daily"] = {{"type", daily.type},
                    {"flag", daily.flag},
                    {"cleared", daily.cleared},
                    {"rewardCoin", daily.rewardCoin},
                    {"rewardItems", daily.rewardItems}};
  }
  out["coins"] = report.coins;
  out["items"] = report.items;
  return out;
}

}  // namespace app
