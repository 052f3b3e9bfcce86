#pragma once
// A font realised for one device (Canvas::CreateFont): the request it was asked
// with and its measures on that device. Any canvas can draw with any font:
// a canvas that did not create it realises it from its request, so one font set
// serves a tee of two canvases and a replay.

#include "platform/FontRequest.h"
#include "platform/TextMetrics.h"

#include <string_view>
#include <utility>

class Font {
public:
    explicit Font(FontRequest request) : request_(std::move(request)) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    const FontRequest& Request() const { return request_; }
    const TextMetrics& Metrics() const { return metrics_; }
    // Advance width of the text drawn as one run.
    virtual int TextWidth(std::u16string_view text) const = 0;

protected:
    void SetMetrics(const TextMetrics& metrics) { metrics_ = metrics; }

private:
    FontRequest request_;
    TextMetrics metrics_;
};
