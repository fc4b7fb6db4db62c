// Facts about a run that the app writes to --summary at exit. Modules add their own keys
// (e.g. the interface adds the texts it drew).
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::RunSummary {

nlohmann::json& Data();
// Appends `value` to the list under `key` unless it is already there (first-seen order).
void AddDistinct(const std::string& key, const std::string& value);
void Append(const std::string& key, const nlohmann::json& value);

}  // namespace engine::RunSummary
