/*
 * Downloads portal channels and the version text on worker threads and keeps the last good bodies
 * as files in a cache folder. Each request gets a Download record shared by its worker and the
 * portal. A Shared block holds the mutex, the running requests by name and the last outcome per
 * name. A worker drives libcurl's multi interface so the destructor can wake and abort it. It then
 * checks channel bodies as RSS, writes the cache and, on success, posts onAnswer to the GUI
 * thread. Cache reads take the same mutex the worker holds while writing.
 */
#include "startpage/InternetPortal.h"

#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "platform/GuiThreadPoster.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

// What the portal and its workers share. A worker that outlives the portal
// keeps it alive and sees closing set, so it writes and posts nothing.
struct InternetPortal::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    // Set once by the destructor. After that, workers neither write the cache nor record outcomes,
    // and posted answers do not run.
    bool closing = false;
    std::string cacheFolder;
    GuiThreadPoster* poster = nullptr;
    // A name is here from StartPortalRequest until its worker finishes, which keeps a second
    // request of that name from starting.
    std::map<std::string, std::shared_ptr<Download>> requests;
    // The last finished result per name, kept after the name leaves requests.
    std::map<std::string, PortalFailure> outcomes;
};

struct InternetPortal::Download {
    std::string name;
    std::string url;
    std::string userAgent;
    bool channel = false;
    std::function<void()> onAnswer;
    // Guarded by the shared mutex.
    bool cancelled = false;
    bool ended = false;
    // Non-null only while Transfer runs, so the destructor can wake curl's poll.
    CURLM* multi = nullptr;
    // The worker's own.
    std::string body;
    bool tooLarge = false;
    bool abort = false;
};

namespace {

std::once_flag curlInitialised;

std::string CachePath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// A temporary file beside the old one, renamed over it once complete.
bool WriteCacheFile(const std::string& folder, const std::string& name, const std::string& body) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // mkostemp replaces the six X's with a unique suffix, so the temporary never collides with the
    // cache file itself.
    std::string temporary = CachePath(folder, "." + name + ".XXXXXX");
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp creates the file for its owner only, and the mode is widened here.
    bool ok = fchmod(fd, 0644) == 0;
    for (size_t written = 0; ok && written < body.size();) {
        const ssize_t n = write(fd, body.data() + written, body.size() - written);
        ok = n > 0;
        if (ok) written += size_t(n);
    }
    // Every step still runs after a failure, so the descriptor is always closed.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), CachePath(folder, name).c_str()) == 0;
    // On any failure the old cache file stays as it was.
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool ReadCacheBytes(const std::string& folder, const std::string& name, std::string& out) {
    const std::string path = CachePath(folder, name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.clear();
    char buffer[65536];
    size_t n;
    // A file larger than kMaxBody is refused rather than cut short.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && out.size() <= InternetPortal::kMaxBody)
        out.append(buffer, n);
    const bool ok = !std::ferror(file) && out.size() <= InternetPortal::kMaxBody;
    std::fclose(file);
    return ok;
}

size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* body = static_cast<std::pair<std::string*, bool*>*>(context);
    const size_t n = size * count;
    // Taking fewer bytes than offered makes libcurl fail with CURLE_WRITE_ERROR, and tooLarge
    // tells Outcome why.
    if (body->first->size() + n > InternetPortal::kMaxBody) {
        *body->second = true;
        return 0;
    }
    body->first->append(data, n);
    return n;
}

PortalFailure Outcome(CURLcode code, long status, bool tooLarge) {
    switch (code) {
    case CURLE_OK:
        // A completed transfer with a status such as 404 reports that status.
        if (status >= 200 && status <= 299) return {};
        return {PortalOutcome::kHttpStatus, int(status)};
    case CURLE_OPERATION_TIMEDOUT:
        return {PortalOutcome::kTimedOut, 0};
    case CURLE_PARTIAL_FILE:
        return {PortalOutcome::kCutOff, 0};
    case CURLE_WRITE_ERROR:
        if (tooLarge) return {PortalOutcome::kTooLarge, 0};
        return {PortalOutcome::kCannotConnect, 0};
    default:
        return {PortalOutcome::kCannotConnect, 0};
    }
}

} // namespace

InternetPortal::InternetPortal() : shared_(std::make_shared<Shared>()) {}

InternetPortal::InternetPortal(const PortalContext& context, const std::string& cacheFolder,
                               const CStringW& userAgent, GuiThreadPoster* poster)
    : context_(context), cacheFolder_(cacheFolder), userAgent_(TextToUtf8(userAgent)),
      shared_(std::make_shared<Shared>()) {
    shared_->cacheFolder = cacheFolder;
    shared_->poster = poster;
    // Once, on the GUI thread, before any worker; never cleaned up, since a
    // detached worker may still use it.
    std::call_once(curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

InternetPortal::~InternetPortal() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closing = true;
        // Every worker is told to abort and woken under one lock, so the waits below overlap.
        for (auto& [thread, download] : workers_) {
            download->abort = true;
            if (download->multi) curl_multi_wakeup(download->multi);
        }
    }
    for (auto& worker : workers_) {
        // Not a structured binding: clang before 16 cannot capture one.
        const std::shared_ptr<Download>& download = worker.second;
        std::unique_lock lock(shared_->mutex);
        // A worker gets up to 200 ms. One still running is detached and keeps Shared and its
        // Download alive through its own pointers.
        const bool ended =
            shared_->ended.wait_for(lock, std::chrono::milliseconds(200), [&] { return download->ended; });
        lock.unlock();
        if (ended)
            worker.first.join();
        else
            worker.first.detach();
    }
}

bool InternetPortal::RequestNews(std::function<void()> onAnswer) {
    return StartPortalRequest("news", BuildChannelUrl(context_, 0, false), true, std::move(onAnswer));
}

bool InternetPortal::RequestHighlight(std::function<void()> onAnswer) {
    return StartPortalRequest("highlight", BuildChannelUrl(context_, 1, false), true, std::move(onAnswer));
}

bool InternetPortal::RequestVersion(std::function<void()> onAnswer) {
    return StartPortalRequest("version", BuildVersionUrl(context_), false, std::move(onAnswer));
}

void InternetPortal::Cancel(const std::string& name) {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->requests.find(name);
    if (found != shared_->requests.end()) found->second->cancelled = true;
}

void InternetPortal::JoinEnded() {
    // Joins and drops finished workers. Since ended is set at the worker's end, the join waits
    // only for its last steps.
    std::erase_if(workers_, [&](auto& worker) {
        bool ended;
        {
            std::lock_guard lock(shared_->mutex);
            ended = worker.second->ended;
        }
        if (ended) worker.first.join();
        return ended;
    });
}

bool InternetPortal::StartPortalRequest(const std::string& name, const UrlParts& url, bool channel,
                                        std::function<void()> onAnswer) {
    JoinEnded();
    std::lock_guard lock(shared_->mutex);
    // The failure is recorded under the name, so GetLastFailure reports kNoHost.
    if (shared_->poster == nullptr || !url.IsValid()) {
        shared_->outcomes[name] = {PortalOutcome::kNoHost, 0};
        return false;
    }
    // A request of that name is still running, so this one returns false and its callback is
    // dropped.
    if (shared_->requests.count(name)) return false;
    auto download = std::make_shared<Download>();
    download->name = name;
    download->url = TextToUtf8(url.ToText());
    download->userAgent = userAgent_;
    download->channel = channel;
    download->onAnswer = std::move(onAnswer);
    shared_->requests[name] = download;
    // The thread holds copies of both shared pointers, so neither can be freed while it runs.
    workers_.emplace_back(std::thread([shared = shared_, download] { RunDownload(shared, download); }), download);
    return true;
}

void InternetPortal::RunDownload(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Download>& download) {
    PortalFailure result = Transfer(*shared, *download);
    // Only channels are checked. The version body is cached as received.
    if (result.outcome == PortalOutcome::kNone && download->channel) {
        // Garbage never replaces the last good channel.
        Rss2File file;
        if (!file.ParseBytes(download->body) || !file.IsValid()) result = {PortalOutcome::kNotRss, 0};
    }
    std::lock_guard lock(shared->mutex);
    if (!shared->closing) {
        if (result.outcome == PortalOutcome::kNone &&
            !WriteCacheFile(shared->cacheFolder, download->name, download->body))
            result = {PortalOutcome::kCacheNotWritten, 0};
        shared->outcomes[download->name] = result;
        shared->requests.erase(download->name);
        if (result.outcome == PortalOutcome::kNone) {
            // The answer runs later on the GUI thread, and only if the portal is not closing and
            // the request was not cancelled by then. So Cancel still works after the download
            // finished.
            shared->poster->Post([shared, download] {
                bool run;
                {
                    std::lock_guard lock(shared->mutex);
                    run = !shared->closing && !download->cancelled;
                }
                if (run && download->onAnswer) download->onAnswer();
            });
        }
    }
    // Set last, under the lock; after this the worker uses only its own pointers.
    download->ended = true;
    shared->ended.notify_all();
}

PortalFailure InternetPortal::Transfer(Shared& shared, Download& download) {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        return {PortalOutcome::kCannotConnect, 0};
    }
    std::pair<std::string*, bool*> sink{&download.body, &download.tooLarge};
    curl_easy_setopt(easy, CURLOPT_URL, download.url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, download.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only http and https are allowed, across at most three redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard lock(shared.mutex);
        download.multi = multi;
    }
    // Stays in place when the loop is broken off before curl reports the transfer done; Outcome
    // then maps it to kCannotConnect.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running;) {
        {
            std::lock_guard lock(shared.mutex);
            if (download.abort) break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        // Waits up to a second; curl_multi_wakeup from the destructor ends the wait early so abort
        // is seen at once.
        if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    {
        // Cleared under the lock before cleanup, so the destructor never wakes a freed handle.
        std::lock_guard lock(shared.mutex);
        download.multi = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    return Outcome(code, status, download.tooLarge);
}

void InternetPortal::ReadChannel(const std::string& name, Rss2File& file) {
    std::string bytes;
    {
        std::lock_guard lock(shared_->mutex);
        // A missing or refused cache file leaves the file object unchanged, so the last parsed
        // channel stays.
        if (!ReadCacheBytes(cacheFolder_, name, bytes)) return;
    }
    // Only the file read is serialized with workers; parsing runs outside the lock.
    file.ParseBytes(bytes);
}

const Rss2File& InternetPortal::GetNews() {
    ReadChannel("news", news_);
    return news_;
}

const Rss2File& InternetPortal::GetHighlight() {
    ReadChannel("highlight", highlight_);
    return highlight_;
}

CStringW InternetPortal::GetVersionText() const {
    std::string bytes;
    {
        std::lock_guard lock(shared_->mutex);
        if (cacheFolder_.empty() || !ReadCacheBytes(cacheFolder_, "version", bytes)) return CStringW();
    }
    return Utf8ToText(bytes);
}

PortalFailure InternetPortal::GetLastFailure(const std::string& name) const {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->outcomes.find(name);
    return found == shared_->outcomes.end() ? PortalFailure() : found->second;
}

bool InternetPortal::IsRequestRunning(const std::string& name) const {
    std::lock_guard lock(shared_->mutex);
    return shared_->requests.count(name) != 0;
}

bool InternetPortal::OpenPortalLink(const UrlParts& link) {
    // A link failing the check against the portal context is never opened.
    const UrlParts checked = CheckedPortalLink(context_, link);
    if (!checked.IsValid()) return false;
    return LaunchWithShell(nullptr, checked.ToText(), CStringW(), 0, 0);
}
