/*
 * Checks the application services through their headless implementation: build identity, the data
 * folder, recorded requests and network reachability. Install and Get share one process-wide
 * instance, which Get creates when none is installed, so the fixture clears it after each test.
 * Tests that build their own HeadlessAppServices leave that instance alone.
 */
#include "platform/engine/AppServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using dp::AppServices;
using dp::HeadlessAppServices;

namespace {

// Every test leaves no instance behind, so the next Get() starts from a clean default.
class AppServicesTest : public testing::Test {
protected:
    // Runs even when an assertion ends the test early, so a failure cannot leak its instance into
    // the next test.
    void TearDown() override { AppServices::Install(nullptr); }
};

} // namespace

TEST_F(AppServicesTest, IdentityComesFromTheBuild) {
    HeadlessAppServices services("/unused");
    EXPECT_EQ(services.Version(), DP_VERSION);
    EXPECT_FALSE(services.Version().empty());
    EXPECT_EQ(services.ProductName(), "Drop Point");
    EXPECT_EQ(services.Identifier(), "com.droppoint.game");
    EXPECT_EQ(services.Platform(), "headless");
}

TEST_F(AppServicesTest, GetInstallsHeadlessServicesInAFreshTempFolder) {
    AppServices::Install(nullptr);
    AppServices& services = AppServices::Get();
    EXPECT_EQ(&AppServices::Get(), &services); // installed once, then reused
    ASSERT_NE(dynamic_cast<HeadlessAppServices*>(&services), nullptr);

    const std::filesystem::path data = services.PersistentDataPath();
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(std::filesystem::is_empty(data));
    EXPECT_EQ(data.parent_path(), temp);
    EXPECT_NE(data, temp);

    // Dropping the instance makes the next Get build another one, which must pick a different
    // folder even though the first has not been removed yet.
    AppServices::Install(nullptr);
    const std::filesystem::path next = AppServices::Get().PersistentDataPath();
    EXPECT_NE(next, data);

    // The checks on the folders use EXPECT, so a failure there still reaches this cleanup.
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(next);
}

TEST_F(AppServicesTest, InstalledInstanceIsWhatGetReturns) {
    auto owned = std::make_unique<HeadlessAppServices>("/data/here");
    // The address is taken before the move, because owned is null once Install has the object.
    HeadlessAppServices* raw = owned.get();
    AppServices::Install(std::move(owned));
    EXPECT_EQ(&AppServices::Get(), raw);
    EXPECT_EQ(AppServices::Get().PersistentDataPath(), "/data/here");
}

TEST_F(AppServicesTest, HeadlessRecordsRequestsSilentlyByDefault) {
    HeadlessAppServices services("/d");
    testing::internal::CaptureStdout();
    services.OpenURL("https://example.com/a?b=1");
    services.OpenURL("mailto:x@y");
    services.Quit();
    // Quit only sets a flag, so the test carries on and can read the captured output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(services.openedURLs, (std::vector<std::string>{"https://example.com/a?b=1", "mailto:x@y"}));
    EXPECT_TRUE(services.quitRequested);
}

TEST_F(AppServicesTest, HeadlessEchoesRequestsWhenAsked) {
    HeadlessAppServices services("/d");
    services.echoToStdout = true;
    testing::internal::CaptureStdout();
    services.OpenURL("https://example.com/store");
    services.Quit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "open: https://example.com/store\nquit\n");
    EXPECT_EQ(services.openedURLs, std::vector<std::string>{"https://example.com/store"});
    EXPECT_TRUE(services.quitRequested);
}

namespace dp {
namespace {

TEST(AppServicesReachability, ForcedOfflineWinsOverTheSystemsAnswer) {
    HeadlessAppServices s("/tmp");
    s.askSystem = true;
    s.reachability = Reachability::NotReachable;
    EXPECT_EQ(s.InternetReachability(), Reachability::NotReachable);
    s.reachability = Reachability::ViaLocalAreaNetwork;
    // Compared with a live query instead of a fixed value, so the result holds on machines with or
    // without a network.
    EXPECT_EQ(s.InternetReachability(), SystemReachability()) << "otherwise the machine's interfaces decide";
    // With askSystem off, the value set above is returned as it stands.
    s.askSystem = false;
    EXPECT_EQ(s.InternetReachability(), Reachability::ViaLocalAreaNetwork) << "headless runs are scripted";
}

} // namespace
} // namespace dp
