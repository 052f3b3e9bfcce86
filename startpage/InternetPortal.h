#pragma once
// The download manager of the portal: the news and highlights channels and
// the newest program version, each fetched on a worker thread of its own into
// the cache folder ("news", "highlight", "version"); the caller's callback then
// runs on the GUI thread. Without a portal host nothing is ever contacted.
// Virtual, so that tests of its users can script the answers.

#include "startpage/PortalAddresses.h"
#include "startpage/Rss2File.h"

#include "core/CStringW.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class GuiThreadPoster;

// The last outcome of a request name.
enum class PortalOutcome {
    kNone,            // nothing failed (or nothing was asked yet)
    kNoHost,          // no portal host is set
    kCannotConnect,
    kTimedOut,
    kHttpStatus,      // an HTTP status outside 200 to 299 (status says which)
    kTooLarge,        // a body over kMaxBody
    kCutOff,          // the connection ended before the whole body
    kNotRss,          // a channel the RSS reader refuses
    kCacheNotWritten,
};

struct PortalFailure {
    PortalOutcome outcome = PortalOutcome::kNone;
    int status = 0;
};

class InternetPortal {
public:
    static constexpr size_t kMaxBody = 1 << 20;

    // A portal without a host: it never asks and never answers.
    InternetPortal();
    // poster: outlives the portal; runs the callbacks on the GUI thread.
    InternetPortal(const PortalContext& context, const std::string& cacheFolder, const CStringW& userAgent,
                   GuiThreadPoster* poster);
    InternetPortal(const InternetPortal&) = delete;
    InternetPortal& operator=(const InternetPortal&) = delete;
    // Stops the workers: their late answers write and call nothing; waits at
    // most 200 ms for each one still running.
    virtual ~InternetPortal();

    // Each starts a download unless one of that name runs or there is no host
    // (false); onAnswer runs on the GUI thread once the document is cached.
    virtual bool RequestNews(std::function<void()> onAnswer);
    virtual bool RequestHighlight(std::function<void()> onAnswer);
    virtual bool RequestVersion(std::function<void()> onAnswer);
    // The callback of a request of that name still running will not run.
    void Cancel(const std::string& name);

    // The cached channel; what cannot be read as XML keeps the last parse.
    const Rss2File& GetNews();
    const Rss2File& GetHighlight();
    // The cached version answer as UTF-8 text; empty when none was cached.
    virtual CStringW GetVersionText() const;
    PortalFailure GetLastFailure(const std::string& name) const;
    // A download of that name runs.
    bool IsRequestRunning(const std::string& name) const;
    // Opens a link of a channel in the browser, with the portal's query, when
    // it is plain "http" to the portal's own host and port.
    bool OpenPortalLink(const UrlParts& link);

    const std::string& CacheFolder() const { return cacheFolder_; }

    struct Shared;
    struct Download;

private:
    static void RunDownload(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Download>& download);
    static PortalFailure Transfer(Shared& shared, Download& download);
    bool StartPortalRequest(const std::string& name, const UrlParts& url, bool channel,
                            std::function<void()> onAnswer);
    void ReadChannel(const std::string& name, Rss2File& file);
    void JoinEnded();

    PortalContext context_;
    std::string cacheFolder_;
    std::string userAgent_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::pair<std::thread, std::shared_ptr<Download>>> workers_;
    Rss2File news_;
    Rss2File highlight_;
};
