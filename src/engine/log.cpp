/*
 * Routes log lines to stderr, an optional file and an in-memory record that a test can read back.
 * init() makes the logger with its sinks the default, and RecordSink then appends each line's bare
 * text to a shared list, which takeRecent() empties.
 */
#include "engine/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>

namespace engine::log {
namespace {

std::mutex g_recentMutex;
std::vector<std::string> g_recent;

// Keeps a bounded record of the lines logged since the last mark, for `expect log`.
class RecordSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(g_recentMutex);
        // Past 10000 lines the oldest 5000 go at once: the line that finds 10001 stored leaves
        // 5002 after it is added.
        if (g_recent.size() > 10000) g_recent.erase(g_recent.begin(), g_recent.begin() + 5000);
        g_recent.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

}  // namespace

void init(const std::string& file, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Quiet limits only the console; the file and the record still get info lines.
    if (quiet) console->set_level(spdlog::level::warn);
    sinks.push_back(console);
    if (!file.empty()) sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true));
    sinks.push_back(std::make_shared<RecordSink>());
    auto logger = std::make_shared<spdlog::logger>("meadow", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

std::vector<std::string> takeRecent() {
    std::lock_guard lock(g_recentMutex);
    std::vector<std::string> out;
    out.swap(g_recent);
    return out;
}

const std::vector<std::string>& recent() { return g_recent; }

}  // namespace engine::log
