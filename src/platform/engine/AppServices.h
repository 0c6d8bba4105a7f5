#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dp {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

// A rectangle of screen pixels, origin bottom left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

// What the game asks of the device. The desktop build answers from SDL and the OS; headless runs use
// HeadlessAppServices, which records what was asked and lets tests and the runner script the answers.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual std::string PersistentDataPath() const = 0;
    virtual void OpenURL(const std::string& address) = 0;
    virtual void Quit() = 0;
    virtual Reachability InternetReachability() const = 0;
    virtual std::string Platform() const = 0;

    std::string Version() const;     // from the build
    std::string ProductName() const; // "Drop Point"
    std::string Identifier() const;  // reverse-domain application identifier
    // The part of the screen clear of rounded corners and cut-outs; the whole screen unless one was set.
    PixelRect SafeArea() const;
    std::optional<PixelRect> safeArea;

    // A touch screen: the system reports one (`touchScreen`, set by the window), or a touch has arrived.
    bool HasTouchScreen() const { return touchScreen || touched; }
    // The window reports every touch; the first one runs the first-touch listeners, once.
    void NoteTouch();
    int AddFirstTouchListener(std::function<void()> listener);
    void RemoveFirstTouchListener(int id);

    int targetFrameRate = -1;
    int qualityLevel = 2;
    // Whether the player picked qualityLevel. Until they do, the window may lower it while frames run slow.
    bool qualityChosen = false;
    bool quitRequested = false;
    bool touchScreen = false;

    static AppServices& Get();
    static void Install(std::unique_ptr<AppServices> services);

private:
    bool touched = false;
    std::vector<std::pair<int, std::function<void()>>> firstTouchListeners;
    int nextListenerId = 1;
};

// Whether the machine has a way out: a network interface other than loopback that is up and has an address.
// Asks the operating system only; sends nothing.
Reachability SystemReachability();

class HeadlessAppServices : public AppServices {
public:
    explicit HeadlessAppServices(std::string dataPath);
    std::string PersistentDataPath() const override { return dataPath; }
    void OpenURL(const std::string& address) override;
    void Quit() override;
    Reachability InternetReachability() const override;
    std::string Platform() const override { return "headless"; }

    std::string dataPath;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    // On the desktop the operating system is asked instead (while `reachability` is not forced off).
    bool askSystem = false;
    // On the desktop an opened address also goes to the system's browser or store.
    std::function<void(const std::string&)> openInSystem;
    std::vector<std::string> openedURLs;
    // When set, each opened address is printed as "open: ADDRESS" and a quit as "quit" on standard output.
    bool echoToStdout = false;
    // When set, takes those lines instead of standard output (the test harness collects them).
    std::function<void(const std::string&)> echo;
};

} // namespace dp
