/*
 * Provides the application services and a headless implementation for runs without a real
 * platform. Get returns the installed object and creates the headless one, with its own temporary
 * data folder, when there is none. The headless object records requests such as opened addresses
 * and quitting, and can pass them on through hooks or standard output. First-touch listeners are
 * kept in the base class and run once from NoteTouch.
 */
#include "platform/engine/AppServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <system_error>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

#ifndef DP_VERSION
#error "DP_VERSION must be defined by the build"
#endif

namespace dp {

namespace {

std::unique_ptr<AppServices>& Installed() {
    static std::unique_ptr<AppServices> services;
    return services;
}

// A fresh folder per process, so headless runs never see each other's saves or prefs.
std::string MakeHeadlessDataFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "droppoint-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name on
    // success.
    if (::mkdtemp(pattern.data())) return pattern;
    // Saved at once, since the calls that build the message may change errno.
    const int error = errno;
    Log::Error("AppServices: cannot create a data folder under " + base.string() + ": " +
               std::strerror(error));
    return base.string();
}

void Echo(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Flushed per line, so a process reading the output through a pipe sees it without delay.
    std::fflush(stdout);
}

} // namespace

std::string AppServices::Version() const {
    return DP_VERSION;
}
std::string AppServices::ProductName() const {
    return "Drop Point";
}
std::string AppServices::Identifier() const {
    return "com.droppoint.game";
}

PixelRect AppServices::SafeArea() const {
    // An explicit area wins; otherwise the whole screen counts as usable.
    if (safeArea) return *safeArea;
    const glm::vec2 screen = Input::ScreenSize();
    return PixelRect{0, 0, screen.x, screen.y};
}

AppServices& AppServices::Get() {
    std::unique_ptr<AppServices>& services = Installed();
    // Creating the default makes a folder on disk, so a program with its own services should call
    // Install before the first Get.
    if (!services) services = std::make_unique<HeadlessAppServices>(MakeHeadlessDataFolder());
    return *services;
}

void AppServices::NoteTouch() {
    if (touched) return;
    // Set before the listeners run, so a listener that calls NoteTouch again returns at once.
    touched = true;
    // The list is moved out first, because a listener may add or remove entries and that would
    // invalidate the loop. Removing a listener during the loop therefore does not stop it from
    // running.
    auto listeners = std::move(firstTouchListeners);
    firstTouchListeners.clear();
    for (auto& l : listeners)
        l.second();
}

int AppServices::AddFirstTouchListener(std::function<void()> listener) {
    firstTouchListeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void AppServices::RemoveFirstTouchListener(int id) {
    std::erase_if(firstTouchListeners, [id](const auto& l) { return l.first == id; });
}

// Destroys the previous services, so references obtained from Get must not be kept across this
// call.
void AppServices::Install(std::unique_ptr<AppServices> services) {
    Installed() = std::move(services);
}

HeadlessAppServices::HeadlessAppServices(std::string dataPath) : dataPath(std::move(dataPath)) {}

// Looks only for a network interface that is up, is not loopback and has an IPv4 or IPv6 address.
// No connection is tried, so a positive answer does not prove that the internet can be reached.
Reachability SystemReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability found = Reachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            // Leaves the loop instead of returning, so that the list is still freed.
            found = Reachability::ViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

Reachability HeadlessAppServices::InternetReachability() const {
    // A forced NotReachable wins over the system's answer, so a run can act as offline on a
    // connected machine.
    if (reachability == Reachability::NotReachable || !askSystem) return reachability;
    return SystemReachability();
}

void HeadlessAppServices::OpenURL(const std::string& address) {
    openedURLs.push_back(address);
    if (openInSystem) openInSystem(address);
    // The hook takes the place of standard output and gets the line without its newline.
    if (echo)
        echo("open: " + address);
    else if (echoToStdout)
        Echo("open: " + address + "\n");
}

// Only raises a flag and reports it; the process goes on until something acts on quitRequested.
void HeadlessAppServices::Quit() {
    quitRequested = true;
    if (echo)
        echo("quit");
    else if (echoToStdout)
        Echo("quit\n");
}

} // namespace dp
