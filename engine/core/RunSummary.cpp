/*
 * Collects facts about a run in one static JSON object, which lives from first use and is filled
 * by key through the two list helpers or directly through Data.
 */
#include "engine/core/RunSummary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine::RunSummary {

nlohmann::json& Data() {
  static nlohmann::json data = nlohmann::json::object();
  return data;
}

void AddDistinct(const std::string& key, const std::string& value) {
  auto& list = Data()[key];
  // A new key starts as null and becomes a list here; an earlier value that is not a list is
  // replaced.
  if (!list.is_array()) list = nlohmann::json::array();
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void Append(const std::string& key, const nlohmann::json& value) {
  auto& list = Data()[key];
  if (!list.is_array()) list = nlohmann::json::array();
  list.push_back(value);
}

}  // namespace engine::RunSummary
