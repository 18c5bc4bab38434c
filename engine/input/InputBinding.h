#pragma once
// One binding record of an action asset, as written in the asset.

#include <string>

namespace engine {

/// A binding: a control path (or a composite and its parts) feeding one action.
struct InputBinding {
    std::string name;  ///< Empty, or the composite's or part's name ("PC", "negative").
    std::string id;
    std::string path;          ///< Control path, or the composite kind ("1DAxis").
    std::string interactions;  ///< Must be empty; interactions belong to actions here.
    std::string processors;    ///< Applied before the action's own processors.
    std::string groups;        ///< Control-scheme groups separated by ';'.
    std::string action;        ///< Name of the action in the same map.
    bool isComposite = false;
    bool isPartOfComposite = false;

    /// Whether this binding matches `mask`: every non-empty field of the mask must agree
    /// (path without regard to case, groups as one of this binding's groups).
    bool Matches(const InputBinding& mask) const;
};

}  // namespace engine
