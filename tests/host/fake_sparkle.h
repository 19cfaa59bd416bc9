/*
 * Each override adds a short word to one shared list, calls, so a test can compare the whole order
 * in which the code under test drove the interface, while the values it needs are kept in fields
 * of their own. The two callbacks are stored and not run: a test invokes them itself to play the
 * library's part.
 */
#pragma once
// A stand-in for the update library: records every call, accepts or refuses the key.

#include <string>
#include <vector>

#include "updater_channel.h"

namespace tavro::test {

class FakeSparkle : public host::SparkleApi {
 public:
  bool acceptKey = true;
  std::vector<std::string> calls;
  std::string appcastUrl;
  std::u16string version;
  std::u16string buildVersion;
  int interval = 0;
  CanShutdown canShutdown = nullptr;
  ShutdownRequest shutdownRequest = nullptr;

  int setEddsaPublicKey(const std::string& key) override {
    // Recorded before the verdict, so a refused key still shows in the list.
    calls.push_back("key:" + key);
    return acceptKey ? 1 : 0;
  }
  void setAppcastUrl(const std::string& url) override {
    calls.push_back("appcast");
    appcastUrl = url;
  }
  // Of the three texts the first two are dropped, and the recorded word does not show them either.
  void setAppDetails(const std::u16string&, const std::u16string&, const std::u16string& appVersion) override {
    calls.push_back("details");
    version = appVersion;
  }
  void setAppBuildVersion(const std::u16string& build) override {
    calls.push_back("build");
    buildVersion = build;
  }
  void setAutomaticCheckForUpdates(int on) override { calls.push_back("automatic:" + std::to_string(on)); }
  void setUpdateCheckInterval(int seconds) override {
    calls.push_back("interval");
    interval = seconds;
  }
  void setCanShutdownCallback(CanShutdown callback) override {
    calls.push_back("canShutdown");
    canShutdown = callback;
  }
  void setShutdownRequestCallback(ShutdownRequest callback) override {
    calls.push_back("shutdownRequest");
    shutdownRequest = callback;
  }
  void init() override { calls.push_back("init"); }
  void checkUpdateWithoutUi() override { calls.push_back("checkWithoutUi"); }
  void checkUpdateWithUiAndInstall() override { calls.push_back("checkAndInstall"); }
  void cleanup() override { calls.push_back("cleanup"); }
};

}  // namespace tavro::test
