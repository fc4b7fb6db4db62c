// Base of data loaded by name (templates, sprites, clips, materials, settings assets). Assets are
// shared, immutable after loading, and live as long as someone holds them.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& assetName() const { return assetName_; }
  void SetAssetName(std::string name) { assetName_ = std::move(name); }

 private:
  std::string assetName_;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

// A settings asset whose fields are registered like a component's (Registry::DataAsset).
class DataAsset : public Asset {};

}  // namespace engine
