#include "engine/storage/SaveKeyCache.h"

#include <algorithm>
#include <deque>
#include <future>
#include <mutex>

namespace engine::save_key_cache {
namespace {

namespace sc = save_cipher;

struct Entry {
  std::string password;
  sc::Salt salt{};
  std::uint32_t iterations = 0;
  std::shared_future<sc::Key> key;
};

// A process reads one save file, but tests make many with fresh salts: only the latest few stay.
constexpr std::size_t kMaxEntries = 8;

class Cache {
 public:
  ~Cache() {
    for (Entry& e : entries_) {
      if (e.key.valid()) {
        e.key.wait();  // a worker still deriving must not outlive the process's statics
        try {
          sc::Key key = e.key.get();
          sc::Wipe(key.data(), key.size());
        } catch (...) {
        }
      }
      sc::Wipe(e.password.data(), e.password.size());
    }
  }

  // The kept or pending key, or an invalid future when there is none; `start` makes one when
  // missing (deriving deferred or on a worker).
  std::shared_future<sc::Key> Find(const std::string& password, const sc::Salt& salt,
                                   std::uint32_t iterations, std::launch start) {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
      if (e.iterations == iterations && e.salt == salt && e.password == password) return e.key;
    if (entries_.size() == kMaxEntries) Drop();
    Entry e{password, salt, iterations, {}};
    e.key = std::async(start, sc::DeriveKey, password, salt, iterations).share();
    entries_.push_back(e);
    return e.key;
  }

 private:
  void Drop() {
    Entry& oldest = entries_.front();
    if (oldest.key.valid()) oldest.key.wait();
    sc::Wipe(oldest.password.data(), oldest.password.size());
    entries_.pop_front();
  }

  std::mutex mutex_;
  std::deque<Entry> entries_;
};

Cache& Instance() {
  static Cache cache;
  return cache;
}

}  // namespace

sc::Key Derive(const std::string& password, const sc::Salt& salt, std::uint32_t iterations) {
  // Deferred: the first caller to wait derives it here, on its own thread.
  std::shared_future<sc::Key> key =
      Instance().Find(password, salt, iterations, std::launch::deferred);
  return key.get();
}

void DeriveInBackground(const std::string& password, const sc::Salt& salt,
                        std::uint32_t iterations) {
  Instance().Find(password, salt, iterations, std::launch::async);
}

}  // namespace engine::save_key_cache
