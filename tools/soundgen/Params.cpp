/*
 * Builds the list, curve and child readers on the base reader's key lookup. An absent key quietly
 * gives the fallback. A value of the wrong shape also gives the fallback but is reported through
 * Fail, so a generator can carry on and its caller finds the mistake later among the view's
 * problems.
 */
#include "tools/soundgen/Params.h"

namespace soundgen {

Params::Params(const nlohmann::json& json, std::string path)
    : tools::JsonFields(json.is_null() ? EmptyObject() : json, std::move(path), "unknown parameter") {}

double Params::Number(std::string_view key, double fallback, double lo, double hi) const {
    // The qualified name is needed: a plain Number(...) would pick this method again and recurse
    // without end.
    return tools::JsonFields::Number(key, fallback, lo, hi);
}

std::vector<double> Params::Numbers(std::string_view key, std::vector<double> fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    auto numbers = tools::NumberList(*v);
    if (!numbers || numbers->empty()) {
        // An empty list is refused like a wrong type, so a caller whose fallback has elements can
        // index the result without checking its size.
        Fail(key, "expected a non-empty list of numbers");
        return fallback;
    }
    return std::move(*numbers);
}

std::vector<std::string> Params::Texts(std::string_view key, std::vector<std::string> fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    auto texts = tools::TextList(*v);
    if (!texts || texts->empty()) {
        Fail(key, "expected a non-empty list of strings");
        return fallback;
    }
    return std::move(*texts);
}

Curve Params::CurveOf(std::string_view key, const Curve& fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    // The bare number is taken first because PairList is meant for the list form.
    if (v->is_number()) return Curve(v->get<double>());
    auto points = tools::PairList(*v);
    if (!points || points->empty()) {
        Fail(key, "expected a number or a list of [time, value] pairs");
        return fallback;
    }
    return Curve(std::move(*points));
}

Params Params::Child(std::string_view key) const {
    return Params(ChildFields(key));
}

std::vector<Params> Params::Children(std::string_view key) const {
    std::vector<Params> out;
    for (auto& view : ChildrenFields(key)) out.push_back(Params(std::move(view)));
    return out;
}

}  // namespace soundgen
