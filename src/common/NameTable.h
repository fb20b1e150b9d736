#pragma once
// A fixed set of names the game stores or reads as text (window names, handler names): code
// uses the enum, so a misspelt name does not compile, and texts from files and scripts are
// looked up here, so a misspelt one is reported where it is read.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace game {

template <class Id>
struct Named {
  Id id;
  std::string_view text;
};

/// Entry i must name enumerator i, and no text may appear twice; a table that breaks either
/// does not compile.
template <class Id, std::size_t N>
class NameTable {
 public:
  consteval explicit NameTable(std::array<Named<Id>, N> entries) : entries_(entries) {
    for (std::size_t i = 0; i < N; ++i) {
      if (static_cast<std::size_t>(entries_[i].id) != i) throw "entry out of the enum's order";
      for (std::size_t j = 0; j < i; ++j)
        if (entries_[j].text == entries_[i].text) throw "a text named twice";
    }
  }

  constexpr std::string_view Text(Id id) const {
    return entries_[static_cast<std::size_t>(id)].text;
  }
  /// The id stored as that text; none for a text not in the table.
  constexpr std::optional<Id> Find(std::string_view text) const {
    for (const Named<Id>& entry : entries_)
      if (entry.text == text) return entry.id;
    return std::nullopt;
  }
  constexpr const std::array<Named<Id>, N>& Entries() const { return entries_; }

 private:
  std::array<Named<Id>, N> entries_;
};

}  // namespace game
