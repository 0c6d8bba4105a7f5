// The consent store's reader: whatever consent.json holds, the next start either takes an answer the game
// itself would have written (and takes it the same way again), or sets the file aside untouched and asks for
// consent again; nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "fuzz/FuzzFolder.h"
#include "platform/engine/SaveFile.h"
#include "platform/sdk/ConsentService.h"

namespace {

using dp::sdk::ConsentService;
using dp::sdk::ConsentStatus;
using dp::sdk::PrivacyOptionsRequirementStatus;

struct Taken {
    ConsentStatus status;
    PrivacyOptionsRequirementStatus privacy;
    std::string answer;
    bool operator==(const Taken&) const = default;
};

// A new run of the app reads the store.
Taken Start() {
    ConsentService& service = ConsentService::Get();
    service.Reset();
    return {service.Status(), service.PrivacyOptions(), service.StoredAnswer()};
}

[[noreturn]] void Fail(const char* what, const std::string& bytes) {
    std::fprintf(stderr, "%s; the store held:\n%s\n", what, bytes.c_str());
    std::abort();
}

// The one file set aside, holding what the store held.
std::string SetAsideBytes(const std::string& folder) {
    std::string found;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("consent.json.corrupt-")) {
            ++count;
            found = dp::ReadFile(entry.path().string()).value_or("<unreadable>");
        }
    return count == 1 ? found : "<" + std::to_string(count) + " files set aside>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dp::fuzz::FuzzFolder& folder = dp::fuzz::DataFolder();
    folder.Empty();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    folder.Write("consent.json", data, size);
    const Taken first = Start();
    if (dp::FileExists(folder.path + "/consent.json")) {
        const bool answered = first.answer == "accepted" || first.answer == "declined";
        if (!answered && !first.answer.empty()) Fail("an answer the game never gives was taken", bytes);
        if (first.status == ConsentStatus::Obtained && !answered)
            Fail("consent taken without an answer", bytes);
        if (!(Start() == first)) Fail("the same store read twice gave two answers", bytes);
    } else {
        if (!(first == Taken{ConsentStatus::Unknown, PrivacyOptionsRequirementStatus::Unknown, ""}))
            Fail("a store set aside still counts", bytes);
        if (SetAsideBytes(folder.path) != bytes) Fail("the store set aside is not kept as it was", bytes);
    }
    return 0;
}
