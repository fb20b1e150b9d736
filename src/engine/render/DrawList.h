#pragma once
// What one frame draws, as plain data: world sprites, particles and UI record commands here,
// and the backend sorts and draws them. Nothing in it touches SDL, so it is testable headless.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Sprite;

/// Draw order: by layer, then order, then the sequence in which commands were recorded.
struct SortKey {
  int layer = 0;
  int order = 0;
  bool operator==(const SortKey&) const = default;
};

/// A textured quad. corners are screen pixels (origin top left) in the order
/// top-left, top-right, bottom-right, bottom-left of the source rectangle.
struct QuadCommand {
  const Sprite* sprite = nullptr;  // null = a flat quad in the tint colour
  Rect source;                     // pixel rectangle in the sprite's page (a slice for nine-slice)
  Vec2 corners[4];
  Color tint = Color::White();
  SortKey key;
  /// Screen-pixel clip rectangle (scroll views); drawn whole when hasClip is false.
  bool hasClip = false;
  Rect clip;
  /// Equal commands draw the same pixels.
  bool operator==(const QuadCommand&) const = default;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// A run of text in one colour; rich-text colour tags split a label into runs.
struct TextRun {
  std::string text;  // UTF-8, tags already removed
  Color color = Color::White();
  bool operator==(const TextRun&) const = default;
};

/// A text label laid out in a rectangle. toScreen maps the label's local rectangle to pixels.
struct TextCommand {
  std::vector<TextRun> runs;
  float fontSize = 32.f;  // in the label's local units
  float minFontSize = 0;  // best fit: shrinks down to this size to fit rect; 0: never shrinks
  Rect rect;              // local rectangle
  Affine2 toScreen;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  std::string language;  // BCP-47 code choosing font and shaping ("en", "ko", "th", "ar"…)
  float alpha = 1.f;
  SortKey key;
  bool hasClip = false;
  Rect clip;
  /// Equal commands draw the same pixels.
  bool operator==(const TextCommand&) const = default;
};

class DrawList {
 public:
  void Clear() {
    quads_.clear();
    texts_.clear();
    sequence_ = 0;
  }
  void Add(const QuadCommand& quad) { quads_.push_back({quad, sequence_++}); }
  void Add(TextCommand text) { texts_.push_back({std::move(text), sequence_++}); }

  template <class T>
  struct Entry {
    T command;
    uint32_t sequence;
  };
  const std::vector<Entry<QuadCommand>>& Quads() const { return quads_; }
  const std::vector<Entry<TextCommand>>& Texts() const { return texts_; }

 private:
  std::vector<Entry<QuadCommand>> quads_;
  std::vector<Entry<TextCommand>> texts_;
  uint32_t sequence_ = 0;
};

}  // namespace engine
