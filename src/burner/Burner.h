#pragma once

#include "burner/BurnerState.h"

#include <QDialog>
#include <atomic>
#include <memory>

class QComboBox;
class QPushButton;
class QToolButton;
class TMyCapBar;
class TSourcePanel;
namespace platform {
class DeviceMonitor;
}

// The CD burner: assembles a burn project of one burn type on the source panel, measures it
// against the disc on the capacity bar, saves and loads it as a ".vpl" file, and hands it to the
// progress window to burn. Owns the burner's shared state and its engine binding.
// Threads: user-interface thread only; the binding queues the engine's events there.
class WindowContext;
class TfrmBurner : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBurner(WindowContext& context, QWidget* parent = nullptr);
    ~TfrmBurner() override;

    BurnerState& State() { return state_; }
    TSourcePanel* Panel() const { return panel_; }
    TMyCapBar* CapBar() const { return capBar_; }
    bool ProjectModified() const { return projectModified_; }
    // The burn type list's position + 1.
    int ListedBurnType() const;
    QStringList ProjectCaptions() const;
    ProjectSizeResult CurrentProjectSize() const;

    void btnStartBurnClick();
    void btnSelectDeviceClick();
    void btnLoadBurnListClick();
    void btnSaveBurnListClick();
    void btnHelpClick();
    void cboxBurnTypeChange(int position);
    void LoadProject(const QString& fileName);
    bool SaveProject(const QString& fileName, int position);
    // Sets up the engine and the drives, as on every showing.
    void InitEngine();
    void RefreshMedium();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    WindowContext& context_;
    void BuildControls();
    void ListChanged(int change, int count);
    void UpdateProjectInfo();
    // Asks to save unsaved entries; saves under position `position` when a name is chosen.
    void OfferToSave(int position);
    // After a change to or from a Data CD: takes off the entries the new type does not take
    // (offering to save them first under `oldPosition`) and says which.
    void KeepEntriesTheTypeTakes(int oldPosition);
    QString ChooseFile(bool save);
    void DrivesChanged();

    BurnerState state_;
    TSourcePanel* panel_ = nullptr;
    TMyCapBar* capBar_ = nullptr;
    QComboBox* cboxBurnType_ = nullptr;
    QPushButton* btnStartBurn_ = nullptr;
    std::unique_ptr<platform::DeviceMonitor> deviceMonitor_;
    bool projectModified_ = false;
    // Read by the folder listing's worker through the panel's format rule.
    std::atomic<int> listedPosition_ = 0;
};
