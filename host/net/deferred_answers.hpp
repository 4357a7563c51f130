#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/http_client.hpp"

namespace drelko::host {

// Answers known the moment a request is made (refused, malformed), handed to their callbacks
// from the default main context a moment later: a callback never runs inside the call that
// asked, where its caller may not be ready for it. Answers still waiting when this object goes
// are dropped.
class DeferredAnswers {
  public:
    DeferredAnswers() = default;
    ~DeferredAnswers();
    DeferredAnswers(const DeferredAnswers&) = delete;
    DeferredAnswers& operator=(const DeferredAnswers&) = delete;

    [[nodiscard]] platform::HttpRequest deliver(platform::HttpAnswer answer,
                                                platform::HttpCallback callback);

    std::size_t pending() const { return waiting_.size(); }

  private:
    struct Entry;
    static gboolean fire(gpointer entry);

    std::uint64_t next_ = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<Entry>> waiting_;
};

}  // namespace drelko::host
