#pragma once
// Analytics and the social-network stand-in. Both stay on the device: analytics events are
// appended to a local file, and the social SDK only keeps its state and logs.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace gz {

// ---- Analytics ----------------------------------------------------------------------------
using AnalyticsEntries = std::map<std::string, int>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Records one event with named whole-number entries ("RateUs", {{"Stars", 4}}).
  virtual void CustomEvent(std::string_view name, const AnalyticsEntries& entries) = 0;
};

// Appends each event as one JSON line to "analytics.jsonl" in the data folder (or to `file`):
//   {"time":1703300000,"event":"RateUs","entries":{"Stars":4}}
// "time" is seconds since 1970 (UTC). Nothing is sent anywhere.
class DesktopAnalytics final : public Analytics {
 public:
  explicit DesktopAnalytics(std::string file = {}) : file_(std::move(file)) {}
  void CustomEvent(std::string_view name, const AnalyticsEntries& entries) override;
  std::string FilePath() const;  // where the next event goes

 private:
  std::string file_;
};

// One event as the line DesktopAnalytics writes (without the newline).
std::string FormatAnalyticsLine(std::string_view name, const AnalyticsEntries& entries, long long time);

// ---- Social SDK ---------------------------------------------------------------------------
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  // Starts the SDK; `on_done` runs when starting has finished, successfully or not (check
  // IsInitialized() in it). It may run inside the call.
  virtual void Init(std::function<void()> on_done) = 0;
  virtual bool IsInitialized() const = 0;
  // Reports that the app came to the foreground.
  virtual void ActivateApp() = 0;
};

// Local only: initialising succeeds at once, activations are logged and counted.
class DesktopSocialSdk final : public SocialSdk {
 public:
  void Init(std::function<void()> on_done) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;
  int ActivationCount() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace gz
