#include "engine/io/FileWriter.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include <pthread.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Text = std::shared_ptr<const std::string>;

// One process-wide writer. It is never destroyed (a save from another static's destructor must still
// find it); at exit a handler writes what is queued and ends the thread, and later saves are written
// on the caller's thread.
class Writer {
public:
    static Writer& Get() {
        static Writer* writer = new Writer;
        return *writer;
    }

    void Save(const fs::path& path, std::string text) {
        std::string key = Key(path);
        Text shared = std::make_shared<const std::string>(std::move(text));
        std::unique_lock lock(sync_->mutex);
        if (!StartLocked()) {
            lock.unlock();
            WriteNow(path, *shared);
            return;
        }
        auto [slot, added] = waiting_.try_emplace(std::move(key), Entry{path, nullptr});
        slot->second.text = std::move(shared);  // a text still waiting is replaced: only the newest counts
        if (added) order_.push_back(slot->first);
        sync_->work.notify_one();
    }

    ReadResult Read(const fs::path& path, std::size_t maxBytes) {
        {
            const std::string key = Key(path);
            std::lock_guard lock(sync_->mutex);
            Text newest;
            if (const auto found = waiting_.find(key); found != waiting_.end()) {
                newest = found->second.text;
            } else if (writingKey_ == key) {
                newest = writingText_;
            }
            if (newest) {
                ReadResult result;
                result.text = *newest;
                return result;
            }
        }
        // Nothing queued: the file is current. A write that finishes meanwhile renamed its file first.
        return SafeFile::Read(path, maxBytes);
    }

    bool Pending(const fs::path& path) {
        const std::string key = Key(path);
        std::lock_guard lock(sync_->mutex);
        return waiting_.contains(key) || writingKey_ == key;
    }

    std::vector<std::string> Flush() {
        std::unique_lock lock(sync_->mutex);
        sync_->idle.wait(lock, [this] { return order_.empty() && writingKey_.empty(); });
        return std::exchange(errors_, {});
    }

    std::vector<std::string> TakeErrors() {
        std::lock_guard lock(sync_->mutex);
        return std::exchange(errors_, {});
    }

private:
    struct Entry {
        fs::path path;
        Text text;
    };
    // Replaced in a forked child, where a thread that no longer exists may have held or waited on it.
    struct Sync {
        std::mutex mutex;
        std::condition_variable work;
        std::condition_variable idle;
    };

    Writer() { ::pthread_atfork(&Writer::BeforeFork, &Writer::AfterForkInParent, &Writer::AfterForkInChild); }

    static std::string Key(const fs::path& path) {
        std::error_code ec;
        const fs::path full = fs::absolute(path, ec);
        return (ec ? path : full).lexically_normal().string();
    }

    void WriteNow(const fs::path& path, const std::string& text) {
        WriteResult result = SafeFile::WriteText(path, text);
        if (result) return;
        std::lock_guard lock(sync_->mutex);
        errors_.push_back(path.string() + ": " + result.error);
    }

    // With the lock held: whether the thread runs (starting it on first use).
    bool StartLocked() {
        if (thread_ != nullptr) return true;
        if (closed_) return false;
        try {
            thread_ = new std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;  // no thread to be had: write on the caller's thread
        }
        if (!exitHandlerSet_) {
            exitHandlerSet_ = true;
            std::atexit([] { Get().Close(); });
        }
        return true;
    }

    void Run() {
        Sync& sync = *sync_;
        std::unique_lock lock(sync.mutex);
        for (;;) {
            sync.work.wait(lock, [this] { return stopping_ || !order_.empty(); });
            if (order_.empty()) return;
            const auto found = waiting_.find(order_.front());
            order_.pop_front();
            const fs::path path = std::move(found->second.path);
            writingText_ = std::move(found->second.text);
            writingKey_ = found->first;
            waiting_.erase(found);
            lock.unlock();
            WriteResult result = SafeFile::WriteText(path, *writingText_);
            lock.lock();
            writingKey_.clear();
            writingText_.reset();
            if (!result) errors_.push_back(path.string() + ": " + result.error);
            if (order_.empty()) sync.idle.notify_all();
        }
    }

    // Writes what is queued, ends the thread; saves after this are written at once.
    void Close() {
        std::thread* thread = nullptr;
        {
            std::lock_guard lock(sync_->mutex);
            closed_ = true;
            stopping_ = true;
            thread = std::exchange(thread_, nullptr);
            sync_->work.notify_one();
        }
        if (thread == nullptr) return;
        thread->join();
        delete thread;
    }

    static void BeforeFork() { Get().sync_->mutex.lock(); }
    static void AfterForkInParent() { Get().sync_->mutex.unlock(); }
    static void AfterForkInChild() {
        Writer& writer = Get();
        // The child has only the forking thread: the writer thread, its lock and its queue stay behind
        // with the parent. The old objects are kept reachable, never used again.
        static std::vector<void*> abandoned;
        abandoned.push_back(writer.sync_);
        abandoned.push_back(writer.thread_);
        writer.sync_ = new Sync;
        writer.thread_ = nullptr;
        writer.waiting_.clear();
        writer.order_.clear();
        writer.writingKey_.clear();
        writer.writingText_.reset();
        writer.errors_.clear();
        writer.stopping_ = false;
    }

    Sync* sync_ = new Sync;
    std::unordered_map<std::string, Entry> waiting_;
    std::deque<std::string> order_;  // keys of waiting_, oldest first
    std::string writingKey_;         // the file being written, empty when none
    Text writingText_;
    std::vector<std::string> errors_;
    std::thread* thread_ = nullptr;
    bool stopping_ = false;
    bool closed_ = false;
    bool exitHandlerSet_ = false;
};

}  // namespace

void FileWriter::Save(const fs::path& path, std::string text) {
    Writer::Get().Save(path, std::move(text));
}

ReadResult FileWriter::Read(const fs::path& path, std::size_t maxBytes) {
    return Writer::Get().Read(path, maxBytes);
}

bool FileWriter::Pending(const fs::path& path) {
    return Writer::Get().Pending(path);
}

std::vector<std::string> FileWriter::Flush() {
    return Writer::Get().Flush();
}

std::vector<std::string> FileWriter::TakeErrors() {
    return Writer::Get().TakeErrors();
}

}  // namespace engine
