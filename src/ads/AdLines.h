#pragma once
// Pieces of the advertising log lines that every controller writes the same way.
#include <sstream>
#include <string>
#include "platform/sdk/AdTypes.h"

namespace dp {

// The response information's text, or nothing when there is none.
inline std::string ResponseText(const sdk::ResponseInfo* response) {
    return response ? response->ToString() : std::string();
}

// "{value} {currency}" of a paid event.
inline std::string PaidText(const sdk::AdValue& value) {
    return std::to_string(value.value) + " " + value.currencyCode;
}

// A reward amount as it is written: 10, 2.5.
inline std::string AmountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

} // namespace dp
