#pragma once

#include "com/DispatchClient.h"

#include <QString>
#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Registers the built libPAVO.so into a registry file of a temporary folder, named by
// VIREO_COMPONENT_REGISTRY for as long as the object lives.
class TemporaryRegistration
{
public:
    TemporaryRegistration();
    ~TemporaryRegistration();

    long Result() const { return result_; }
    QString RegistryPath() const { return dir_.filePath(QStringLiteral("components.ini")); }
    QString Folder() const { return dir_.path(); }
    static QString LibraryPath();

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    long result_ = -1;
};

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
