/*
 * Adds the readers for whole numbers, flags, fixed-length number lists and points to the shared
 * JSON reader. They look keys up through Raw, so the keys count as read, and report bad values
 * through Fail. Child and Children wrap the base class's views and so keep the shared record.
 */
#include "tools/picgen/Fields.h"

namespace picgen {

Fields::Fields(const nlohmann::json& json, std::string path)
    : tools::JsonFields(json, std::move(path), "unknown key") {}

double Fields::Number(std::string_view key, double fallback, double lo, double hi) const {
    return tools::JsonFields::Number(key, fallback, lo, hi);
}

int Fields::Integer(std::string_view key, int fallback, int lo, int hi) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    // The test is on how the number is stored, so 3.0 is refused although its value is whole.
    if (!v->is_number_integer()) {
        Fail(key, "expected a whole number");
        return fallback;
    }
    // Read wide and narrowed only after the range test, so 5000000000 is reported instead of
    // wrapping to some other int.
    const auto x = v->get<long long>();
    if (x < lo || x > hi) {
        Fail(key, "must be within [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
        return fallback;
    }
    return static_cast<int>(x);
}

bool Fields::Flag(std::string_view key, bool fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(key, "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::vector<double> Fields::Numbers(std::string_view key, std::size_t count,
                                    std::vector<double> fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    auto numbers = tools::NumberList(*v);
    if (!numbers || numbers->size() != count) {
        Fail(key, "expected a list of " + std::to_string(count) + " numbers");
        return fallback;
    }
    return std::move(*numbers);
}

std::vector<std::pair<double, double>> Fields::Points(std::string_view key, std::size_t minimum) const {
    const auto* v = Raw(key);
    // There is no fallback here: an absent key fails the same way as a malformed or too short
    // list.
    auto points = v ? tools::PairList(*v) : std::nullopt;
    if (!points || points->size() < minimum) {
        Fail(key, "expected a list of at least " + std::to_string(minimum) + " [x, y] points");
        return {};
    }
    return std::move(*points);
}

Fields Fields::Child(std::string_view key) const {
    return Fields(ChildFields(key));
}

std::vector<Fields> Fields::Children(std::string_view key) const {
    std::vector<Fields> out;
    for (auto& view : ChildrenFields(key)) out.push_back(Fields(std::move(view)));
    return out;
}

}  // namespace picgen
