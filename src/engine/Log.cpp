/*
 * Sends log lines to stderr, to a rotating file once Init has been given a folder, and to any live
 * Capture. All of it hangs on one shared State behind a mutex: Write records into the captures and
 * picks up the current logger under the lock, then logs outside it. Init replaces the logger but
 * leaves the registered captures in place.
 */
#include "engine/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::log {
namespace {

constexpr size_t kLogFileBytes = 1024 * 1024;
constexpr size_t kLogFileCount = 2;  // plinkwhirl.log and one older file

struct State {
  std::mutex mutex;  // guards the logger pointer, the stderr level and the captures
  std::shared_ptr<spdlog::logger> logger;
  spdlog::sink_ptr stderrSink;
  spdlog::level::level_enum stderrLevel = spdlog::level::info;
  std::vector<Capture*> captures;
};

std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) {
  auto logger = std::make_shared<spdlog::logger>("plinkwhirl", sinks.begin(), sinks.end());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  // ToSpdlog yields nothing below info, so the logger itself drops no line; a higher stderr level
  // cuts only stderr, and the file still gets everything.
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::info);  // a crash must not eat the last lines
  return logger;
}

spdlog::sink_ptr StderrSink(spdlog::level::level_enum level) {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  sink->set_level(level);
  return sink;
}

// Never destroyed: lines written from static destructors still find their logger.
State& GetState() {
  static State* state = [] {
    auto* s = new State;
    // Runs once, on the first use from any thread, so lines written before Init go to stderr
    // alone.
    s->stderrSink = StderrSink(s->stderrLevel);
    s->logger = MakeLogger({s->stderrSink});
    return s;
  }();
  return *state;
}

spdlog::level::level_enum ToSpdlog(Level level) {
  switch (level) {
    case Level::Info:
      return spdlog::level::info;
    case Level::Warning:
      return spdlog::level::warn;
    case Level::Error:
      break;
  }
  // Error leaves the switch to land here, as would a value outside the enumerators.
  return spdlog::level::err;
}

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      break;
  }
  return "error";
}

void Init(const std::filesystem::path& profileDir) {
  std::vector<spdlog::sink_ptr> sinks;
  std::string failure;
  std::filesystem::path file = profileDir.empty() ? profileDir : profileDir / "plinkwhirl.log";
  if (!file.empty()) {
    try {
      // The constructor opens the file and throws when it cannot; stderr then remains the one
      // sink.
      sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          file.string(), kLogFileBytes, kLogFileCount));
    } catch (const spdlog::spdlog_ex& e) {
      failure = e.what();
    }
  }
  {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // The new sink takes over the level that an earlier SetStderrLevel stored.
    state.stderrSink = StderrSink(state.stderrLevel);
    sinks.insert(sinks.begin(), state.stderrSink);
    state.logger = MakeLogger(std::move(sinks));
  }
  // Reported only after the lock is released and the new logger is in place: Write takes the same
  // mutex, which cannot be locked twice by one thread.
  if (!failure.empty())
    Error("[Log] cannot open the log file {}: {}; logging to stderr only", file.string(), failure);
}

void SetStderrLevel(Level minimum) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.stderrLevel = ToSpdlog(minimum);
  state.stderrSink->set_level(state.stderrLevel);
}

void Write(Level level, std::string_view message) {
  State& state = GetState();
  std::shared_ptr<spdlog::logger> logger;
  {
    std::lock_guard lock(state.mutex);
    for (Capture* capture : state.captures) capture->Record(level, message);
    // The copy keeps this logger alive if Init swaps it meanwhile, so the sinks can do their
    // output without holding up other users of the state.
    logger = state.logger;
  }
  logger->log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
}

Capture::Capture() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

Capture::~Capture() {
  State& state = GetState();
  // Waits for a Write that is still recording, so none reaches a destroyed capture.
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

// Write calls this with the state's mutex held, so it must neither take that lock again nor log.
void Capture::Record(Level level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
}

std::vector<Line> Capture::Lines() const {
  std::lock_guard lock(GetState().mutex);
  return lines_;
}

bool Capture::Contains(std::string_view fragment) const {
  return Find(std::nullopt, fragment);
}

bool Capture::Contains(Level level, std::string_view fragment) const {
  return Find(level, fragment);
}

bool Capture::Find(std::optional<Level> level, std::string_view fragment) const {
  std::lock_guard lock(GetState().mutex);
  // Without a level, lines of all levels qualify; an empty fragment is found in every text, so one
  // line of the right level is enough.
  return std::ranges::any_of(lines_, [&](const Line& l) {
    return (!level || l.level == *level) && l.text.find(fragment) != l.text.npos;
  });
}

int Capture::Count(Level level) const {
  std::lock_guard lock(GetState().mutex);
  return static_cast<int>(std::ranges::count(lines_, level, &Line::level));
}

void Capture::Clear() {
  std::lock_guard lock(GetState().mutex);
  lines_.clear();
}

}  // namespace engine::log
