#pragma once

#include "com/DispatchClient.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// What one conversion raised.
struct ConversionRecord
{
    bool ended = false; // the final (100, 100) arrived
    std::vector<std::pair<double, double>> process;
    std::vector<QString> errors;
    int16_t returnValue = -1;
};

struct ConversionRequest
{
    QString formatString;
    int32_t formatId = 0;
    int32_t bitRate = 0;
    int32_t sampleRate = 0;
    int16_t channels = 2;
    QString input;
    QString outputBase; // without extension
    int32_t priority = 2;
};

// A conversion control created by program identifier, with its events recorded.
class ConversionSession
{
public:
    ConversionSession();
    com::DispatchClient& Client() { return client_; }

    // Configures, starts and waits until the final event or an error. onProcess, when set, runs
    // on the conversion thread with the number of Process events so far.
    ConversionRecord Convert(const ConversionRequest& request,
                             std::function<void(int count)> onProcess = {});

private:
    void Handle(com::DispId event, const std::vector<com::Variant>& args);

    com::DispatchClient client_;
    std::mutex mutex_;
    std::condition_variable changed_;
    ConversionRecord record_;
    std::function<void(int)> onProcess_;
};
