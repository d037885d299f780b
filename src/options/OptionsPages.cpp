#include "options/OptionsPages.h"

#include "options/DriveOffsetsGroup.h"
#include "options/OptionsBindings.h"
#include "settings/SettingsLists.h"
#include "widgets/NameCharFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

using S = StoredSettings;
using namespace settings_lists;

QString Name(const char* prefix, const char* role)
{
    return QLatin1String(prefix) + QLatin1String(role);
}

QWidget* AddPage(QTabWidget* tabs, const QString& name, const QString& title)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, title);
    return page;
}

QTabWidget* MakeTabs(QWidget* parent, const char* name)
{
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QLatin1String(name));
    tabs->setUsesScrollButtons(true);
    return tabs;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& entries,
                    OptionsBindings& bindings, int S::*value)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    list->setMaxVisibleItems(15);
    bindings.Bind(list, value);
    return list;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption,
                     OptionsBindings& bindings, bool S::*value)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    bindings.Bind(box, value);
    return box;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, OptionsBindings& bindings,
                     QString S::*value)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    bindings.Bind(field, value);
    return field;
}

// A field the user fills only through its buttons; it looks like one.
void MakeReadOnly(QLineEdit* field)
{
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}

QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Two exclusive choices for one flag, in a group of their own so that other choices on the same
// page stay independent.
void BindChoicePair(QWidget* parent, QRadioButton* whenSet, QRadioButton* whenClear,
                    OptionsBindings& bindings, bool S::*value)
{
    auto* group = new QButtonGroup(parent);
    group->addButton(whenSet);
    group->addButton(whenClear);
    bindings.Bind(whenSet, whenClear, value);
}

// One list of an "Output Format" sub-page.
struct FormatRow
{
    const char* caption;
    const char* name;
    const QStringList& (*entries)();
    int S::*value;
};

void AddFormatRows(QFormLayout* form, QWidget* page, std::initializer_list<FormatRow> rows,
                   OptionsBindings& bindings)
{
    for (const FormatRow& row : rows)
        form->addRow(QString::fromLatin1(row.caption),
                     MakeList(page, QLatin1String(row.name), row.entries(), bindings, row.value));
}

QFormLayout* MakeForm(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft);
    return form;
}

void AddMp3Page(QTabWidget* tabs, OptionsBindings& bindings)
{
    QWidget* page = AddPage(tabs, QStringLiteral("tsMP3"), QStringLiteral("MP3"));
    QFormLayout* form = MakeForm(page);
    AddFormatRows(
        form, page,
        {{"Frequency:", "cboxMP3Freq", Mp3OggFrequencies, &S::MP3Freq},
         {"Channels:", "cboxMP3Channels", Channels, &S::MP3Channels},
         {"Bit Rate:", "cboxMP3BitRate", Mp3BitRates, &S::MP3BitRate},
         {"Encoder Quality:", "cboxMP3EncoderQuality", Mp3Qualities, &S::MP3EncoderQuality}},
        bindings);

    QCheckBox* vbr = MakeCheck(page, "chkMP3VBREnable", QStringLiteral("VBR(Variable Bit Rate)"),
                               bindings, &S::MP3VBREnable);
    form->addRow(vbr);
    auto* maxLabel = new QLabel(QStringLiteral("Max Bit Rate:"), page);
    QComboBox* maxBitRate = MakeList(page, QStringLiteral("cboxMP3MaxBitRate"), Mp3BitRates(),
                                     bindings, &S::MP3MaxBitRate);
    auto* qualityLabel = new QLabel(QStringLiteral("VBR Quality:"), page);
    QComboBox* vbrQuality = MakeList(page, QStringLiteral("cboxMP3VBRQuality"), Mp3Qualities(),
                                     bindings, &S::MP3VBRQuality);
    QCheckBox* header = MakeCheck(page, "chkMP3VBRHeader", QStringLiteral("Write VBR header"),
                                  bindings, &S::MP3VBRHeader);
    form->addRow(maxLabel, maxBitRate);
    form->addRow(qualityLabel, vbrQuality);
    form->addRow(header);

    // The variable-bit-rate controls keep their values while disabled; they are still saved.
    const auto update = [=] {
        for (QWidget* widget : {static_cast<QWidget*>(maxLabel), static_cast<QWidget*>(maxBitRate),
                                static_cast<QWidget*>(qualityLabel),
                                static_cast<QWidget*>(vbrQuality), static_cast<QWidget*>(header)})
            widget->setEnabled(vbr->isChecked());
    };
    QObject::connect(vbr, &QCheckBox::toggled, page, update);
    bindings.AfterShow(update);
    update();
}

QWidget* MakeOutputFormatPage(QTabWidget* pages, OptionsBindings& bindings)
{
    QTabWidget* tabs = MakeTabs(pages, "pcOutputFormat");

    QWidget* wav = AddPage(tabs, QStringLiteral("tsWAV"), QStringLiteral("WAV"));
    AddFormatRows(MakeForm(wav), wav,
                  {{"Frequency:", "cboxWavFreq", WavFrequencies, &S::WavFreq},
                   {"Channels:", "cboxWavChannels", WavChannels, &S::WavChannels},
                   {"Sample size:", "cboxWavSampleRate", WavSampleWidths, &S::WavSampleRate}},
                  bindings);

    AddMp3Page(tabs, bindings);

    QWidget* ogg = AddPage(tabs, QStringLiteral("tsOGG"), QStringLiteral("OGG"));
    AddFormatRows(MakeForm(ogg), ogg,
                  {{"Frequency:", "cboxOggFreq", Mp3OggFrequencies, &S::OggFreq},
                   {"Channels:", "cboxOggChannels", Channels, &S::OggChannels},
                   {"Quality:", "cboxOggBitRate", OggQualities, &S::OggBitRate}},
                  bindings);

    QWidget* wma = AddPage(tabs, QStringLiteral("tsWMA"), QStringLiteral("WMA"));
    AddFormatRows(MakeForm(wma), wma, {{"Format:", "cboxWmaFormat", WmaProfiles, &S::WmaFormat}},
                  bindings);

    struct ControlFormat
    {
        const char* title;
        int S::*value;
        const QStringList& (*list)();
    };
    const ControlFormat formats[] = {
        {"AAC", &S::AACFormat, EncoderFormats},    {"FLAC", &S::FLACFormat, LosslessFormats},
        {"AIFF", &S::AIFFFormat, LosslessFormats}, {"AU", &S::AUFormat, LosslessFormats},
        {"M4A", &S::M4AFormat, EncoderFormats},    {"AC3", &S::AC3Format, EncoderFormats},
        {"3G2", &S::Format3G2, EncoderFormats},    {"3GP", &S::Format3GP, EncoderFormats},
    };
    for (const ControlFormat& format : formats) {
        QWidget* page = AddPage(tabs, Name("ts", format.title), QLatin1String(format.title));
        const QString name = Name("cbox", format.title) + QLatin1String("Format");
        MakeForm(page)->addRow(QStringLiteral("Format:"),
                               MakeList(page, name, format.list(), bindings, format.value));
    }
    return tabs;
}

// "Output path:" with its read-only field and "..." button, for the tool named by `role`.
QHBoxLayout* MakeOutputPathRow(QWidget* page, const char* role, OptionsBindings& bindings,
                               const OptionsPageActions& actions, QString S::*value)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Output path:"), page);
    QLineEdit* field =
        MakeField(page, Name("ed", role) + QLatin1String("OutputPath"), bindings, value);
    MakeReadOnly(field);
    label->setBuddy(field);
    auto* browse = new QPushButton(QStringLiteral("..."), page);
    browse->setObjectName(Name("btn", role) + QLatin1String("OutputPath"));
    browse->setFixedWidth(32);
    QObject::connect(browse, &QPushButton::clicked, page,
                     [field, chooseFolder = actions.chooseFolder] { chooseFolder(field); });
    row->addWidget(label);
    row->addWidget(field, 1);
    row->addWidget(browse);
    return row;
}

QGroupBox* MakeFileExistsGroup(QWidget* page, const char* role, OptionsBindings& bindings,
                               bool S::*addNew)
{
    auto* group = new QGroupBox(QStringLiteral("If same as an existed file"), page);
    group->setObjectName(Name("gb", role) + QLatin1String("FileExists"));
    QRadioButton* add = MakeRadio(group, Name("rb", role) + QLatin1String("AddNew"),
                                  QStringLiteral("Add \"New\" after filename"));
    QRadioButton* overwrite = MakeRadio(group, Name("rb", role) + QLatin1String("Overwrite"),
                                        QStringLiteral("Overwrite the existed file"));
    BindChoicePair(group, add, overwrite, bindings, addNew);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(add);
    layout->addWidget(overwrite);
    return group;
}

// The converter's and the splitter's sub-page.
void AddToolPathPage(QTabWidget* tabs, const char* role, const QString& title,
                     OptionsBindings& bindings, const OptionsPageActions& actions, QString S::*path,
                     bool S::*saveToAppointed, bool S::*addNew)
{
    QWidget* page = AddPage(tabs, Name("ts", role) + QLatin1String("Path"), title);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(MakeOutputPathRow(page, role, bindings, actions, path));
    QRadioButton* original = MakeRadio(page, Name("rb", role) + QLatin1String("SaveToOriginal"),
                                       QStringLiteral("Save to original file path"));
    QRadioButton* appointed = MakeRadio(page, Name("rb", role) + QLatin1String("SaveToAppointed"),
                                        QStringLiteral("Always save to "));
    BindChoicePair(page, appointed, original, bindings, saveToAppointed);
    layout->addWidget(original);
    layout->addWidget(appointed);
    layout->addWidget(MakeFileExistsGroup(page, role, bindings, addNew));
    layout->addStretch(1);
}

QLabel* MakePlus(QWidget* page)
{
    return new QLabel(QStringLiteral("+"), page);
}

void AddJoinPathPage(QTabWidget* tabs, OptionsBindings& bindings, const OptionsPageActions& actions)
{
    QWidget* page = AddPage(tabs, QStringLiteral("tsJoinPath"), QStringLiteral("Joinner"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(MakeOutputPathRow(page, "Join", bindings, actions, &S::JoinOutputPath));

    auto* nameRow = new QHBoxLayout;
    QLineEdit* preName =
        MakeField(page, QStringLiteral("edJoinPreName"), bindings, &S::JoinPreName);
    QLineEdit* posName =
        MakeField(page, QStringLiteral("edJoinPosName"), bindings, &S::JoinPosName);
    for (QLineEdit* part : {preName, posName})
        part->setValidator(new TNameCharFilter(part));
    auto* nameLabel = new QLabel(QStringLiteral("Save file name:"), page);
    nameLabel->setBuddy(preName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(preName, 1);
    nameRow->addWidget(MakePlus(page));
    nameRow->addWidget(
        MakeCheck(page, "chkJoinUseDate", QStringLiteral("Date"), bindings, &S::JoinUseDate));
    nameRow->addWidget(MakePlus(page));
    nameRow->addWidget(new QLabel(QStringLiteral("Time"), page));
    nameRow->addWidget(MakePlus(page));
    nameRow->addWidget(posName, 1);
    layout->addLayout(nameRow);
    layout->addWidget(MakeFileExistsGroup(page, "Join", bindings, &S::JoinAddNew));
    layout->addStretch(1);
}

void AddRipPathPage(QTabWidget* tabs, OptionsBindings& bindings, const OptionsPageActions& actions)
{
    QWidget* page = AddPage(tabs, QStringLiteral("tsRipPath"), QStringLiteral("Ripper"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(MakeOutputPathRow(page, "Rip", bindings, actions, &S::RipOutputPath));

    auto* group = new QGroupBox(QStringLiteral("Output Filename:"), page);
    group->setObjectName(QStringLiteral("gbRipOutputFilename"));
    QRadioButton* builtIn =
        MakeRadio(group, QStringLiteral("rbRipOutputDefault"), QStringLiteral("Default"));
    QRadioButton* custom =
        MakeRadio(group, QStringLiteral("rbRipOutputCustom"), QStringLiteral("Custom"));
    BindChoicePair(group, custom, builtIn, bindings, &S::RipOutputCustom);
    QComboBox* patterns = MakeList(group, QStringLiteral("cboxRipOutputDefaultIndex"),
                                   RipPatterns(), bindings, &S::RipOutputDefaultIndex);
    QLineEdit* customText =
        MakeField(group, QStringLiteral("edRipOutputCustomStr"), bindings, &S::RipOutputCustomStr);
    MakeReadOnly(customText);
    auto* set = new QPushButton(QStringLiteral("Set..."), group);
    set->setObjectName(QStringLiteral("btnRipOutputCustomSet"));
    QObject::connect(set, &QPushButton::clicked, group,
                     [customText, setCustom = actions.setCustomPattern] { setCustom(customText); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(builtIn, 0, 0);
    grid->addWidget(patterns, 0, 1, 1, 2);
    grid->addWidget(custom, 1, 0);
    grid->addWidget(customText, 1, 1);
    grid->addWidget(set, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    layout->addWidget(MakeFileExistsGroup(page, "Rip", bindings, &S::RipAddNew));
    layout->addStretch(1);

    // The built-in list only means something while it is the chosen way of naming.
    const auto update = [=] { patterns->setEnabled(!custom->isChecked()); };
    QObject::connect(custom, &QRadioButton::toggled, group, update);
    bindings.AfterShow(update);
    update();
}

QWidget* MakeSaveFilenamePage(QTabWidget* pages, OptionsBindings& bindings,
                              const OptionsPageActions& actions)
{
    QTabWidget* tabs = MakeTabs(pages, "pcSaveFilename");
    AddToolPathPage(tabs, "Convert", QStringLiteral("Converter"), bindings, actions,
                    &S::ConvertOutputPath, &S::ConvertSaveToAppointed, &S::ConvertAddNew);
    AddToolPathPage(tabs, "Split", QStringLiteral("Splitter"), bindings, actions,
                    &S::SplitOutputPath, &S::SplitSaveToAppointed, &S::SplitAddNew);
    AddJoinPathPage(tabs, bindings, actions);
    AddRipPathPage(tabs, bindings, actions);
    return tabs;
}

QWidget* MakeConverterPage(QTabWidget* pages, OptionsBindings& bindings)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsConverter"));
    auto* layout = new QVBoxLayout(page);

    auto* priority = new QGroupBox(QStringLiteral("Priority"), page);
    priority->setObjectName(QStringLiteral("gbPriority"));
    auto* priorityLayout = new QVBoxLayout(priority);
    std::vector<QRadioButton*> choices;
    for (const char* choice : {"High", "Normal", "Low", "Background"}) {
        choices.push_back(MakeRadio(priority, Name("rbPriority", choice), QLatin1String(choice)));
        priorityLayout->addWidget(choices.back());
    }
    bindings.Bind(choices, &S::Priority);
    layout->addWidget(priority);

    layout->addWidget(MakeCheck(page, "chkPreserveID", QStringLiteral("Preserve ID Tags"), bindings,
                                &S::PreserveID));
    layout->addWidget(MakeCheck(page, "chkDeleteSource",
                                QStringLiteral("Delete source file(s) after conversion"), bindings,
                                &S::DeleteSource));
    layout->addWidget(MakeCheck(page, "chkShutDown",
                                QStringLiteral("Shut down computer after conversion"), bindings,
                                &S::ShutDown));
    layout->addStretch(1);
    return page;
}

QGroupBox* MakeGroup(QWidget* page, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, page);
    group->setObjectName(QLatin1String(name));
    return group;
}

QWidget* MakeRipperPage(QTabWidget* pages, OptionsBindings& bindings)
{
    QTabWidget* tabs = MakeTabs(pages, "pcRipper");

    QWidget* id3 = AddPage(tabs, QStringLiteral("tsID3"), QStringLiteral("ID3"));
    auto* id3Layout = new QVBoxLayout(id3);
    QGroupBox* metadata = MakeGroup(id3, "gbAdditionalMetadata", "Additional Metadata");
    QFormLayout* form = MakeForm(metadata);
    form->addRow(QStringLiteral("Comments:"),
                 MakeField(metadata, QStringLiteral("edComments"), bindings, &S::Comments));
    form->addRow(QStringLiteral("CopyRight:"),
                 MakeField(metadata, QStringLiteral("edCopyRight"), bindings, &S::CopyRight));
    form->addRow(QStringLiteral("URL:"),
                 MakeField(metadata, QStringLiteral("edUrl"), bindings, &S::Url));
    form->addRow(QStringLiteral("Encode By:"),
                 MakeField(metadata, QStringLiteral("edEncodeBy"), bindings, &S::EncodeBy));
    form->addRow(MakeCheck(metadata, "chkUseAll",
                           QStringLiteral("Use always this additional metadata"), bindings,
                           &S::UseAll));
    id3Layout->addWidget(metadata);
    id3Layout->addStretch(1);

    QWidget* cddb = AddPage(tabs, QStringLiteral("tsFreeCDDB"), QStringLiteral("Free CDDB"));
    auto* cddbLayout = new QVBoxLayout(cddb);
    QGroupBox* server = MakeGroup(cddb, "gbServer", "Server");
    QFormLayout* serverForm = MakeForm(server);
    auto* servers = new QComboBox(server);
    servers->setObjectName(QStringLiteral("cboxServer"));
    servers->setEditable(true); // a server of the user's own, "host" or "host:port"
    servers->setInsertPolicy(QComboBox::NoInsert);
    servers->addItems(FreeDbServers());
    servers->setMaxVisibleItems(15);
    bindings.Bind(servers, &S::Server, &S::ServerHost);
    serverForm->addRow(QStringLiteral("FreeDB Sever:"), servers);
    for (const auto& [caption, name, value] : {std::tuple{"Port:", "edPort", &S::Port},
                                               std::tuple{"TimeOut:", "edTimeOut", &S::TimeOut}}) {
        QLineEdit* field = MakeField(server, QLatin1String(name), bindings, value);
        field->setMaximumWidth(120);
        serverForm->addRow(QLatin1String(caption), field);
    }
    cddbLayout->addWidget(server);
    cddbLayout->addStretch(1);
    return tabs;
}

// This program's settings beyond the original options.
QWidget* MakeMorePage(QTabWidget* pages, OptionsBindings& bindings,
                      const OptionsPageActions& actions)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsMore"));
    auto* layout = new QVBoxLayout(page);

    QGroupBox* converter = MakeGroup(page, "gbMoreConverter", "Converter");
    auto* atOnce = new QSpinBox(converter);
    atOnce->setObjectName(QStringLiteral("spinConversionsAtOnce"));
    atOnce->setRange(1, MaxConversionsAtOnce());
    atOnce->setToolTip(
        QStringLiteral("How many files the converter converts side by side, each on a core"));
    atOnce->setMaximumWidth(80);
    bindings.Bind(atOnce, &S::ConversionsAtOnce);
    MakeForm(converter)->addRow(QStringLiteral("Conversions at once:"), atOnce);
    layout->addWidget(converter);

    QGroupBox* loudness = MakeGroup(page, "gbLoudness", "Loudness");
    QFormLayout* loudnessForm = MakeForm(loudness);
    QComboBox* target = MakeList(loudness, QStringLiteral("cboxNormalizeTarget"),
                                 NormalizeTargets(), bindings, &S::NormalizeTarget);
    QCheckBox* album =
        MakeCheck(loudness, "chkNormalizeAlbum", QStringLiteral("One gain for the whole album"),
                  bindings, &S::NormalizeAlbum);
    loudnessForm->addRow(QStringLiteral("Normalize to:"), target);
    loudnessForm->addRow(album);
    loudnessForm->addRow(MakeCheck(loudness, "chkWriteReplayGain",
                                   QStringLiteral("Write ReplayGain tags"), bindings,
                                   &S::WriteReplayGain));
    loudnessForm->addRow(QStringLiteral("Playback gain:"),
                         MakeList(loudness, QStringLiteral("cboxPlaybackGain"), PlaybackGains(),
                                  bindings, &S::PlaybackGain));
    layout->addWidget(loudness);
    // One gain for the album only matters while normalizing.
    const auto update = [=] { album->setEnabled(target->currentIndex() > 0); };
    QObject::connect(target, &QComboBox::currentIndexChanged, loudness, update);
    bindings.AfterShow(update);
    update();

    QGroupBox* ripper = MakeGroup(page, "gbMoreRipper", "Ripper");
    QFormLayout* ripperForm = MakeForm(ripper);
    ripperForm->addRow(MakeCheck(ripper, "chkRipWriteSheets",
                                 QStringLiteral("Write a cue sheet and a play list with every rip"),
                                 bindings, &S::RipWriteSheets));
    const auto spin = [&](const char* name, ValueRange range, const QString& suffix,
                          int S::*value) {
        auto* box = new QSpinBox(ripper);
        box->setObjectName(QLatin1String(name));
        box->setRange(range.Low, range.High);
        box->setSuffix(suffix);
        box->setMaximumWidth(120);
        bindings.Bind(box, value);
        return box;
    };
    ripperForm->addRow(QStringLiteral("FLAC compression level:"),
                       spin("spinFlacLevel", kFlacLevels, {}, &S::FlacLevel));
    ripperForm->addRow(
        QStringLiteral("Opus bit rate:"),
        spin("spinOpusBitRate", kOpusBitRates, QStringLiteral(" kbit/s"), &S::OpusBitRate));
    layout->addWidget(ripper);

    QGroupBox* cddb = MakeGroup(page, "gbMoreCddb", "CDDB");
    QLineEdit* email = MakeField(cddb, QStringLiteral("edCddbEmail"), bindings, &S::CddbEmail);
    email->setPlaceholderText(QStringLiteral("none: the server is greeted anonymously"));
    QFormLayout* cddbForm = MakeForm(cddb);
    cddbForm->addRow(QStringLiteral("CDDB e-mail address:"), email);
    cddbForm->addRow(MakeCheck(cddb, "chkUseMusicBrainz",
                               QStringLiteral("Use MusicBrainz (asked before FreeDB)"), bindings,
                               &S::UseMusicBrainz));
    cddbForm->addRow(QStringLiteral("MusicBrainz web service:"),
                     MakeField(cddb, QStringLiteral("edMusicBrainzUrl"), bindings,
                               &S::MusicBrainzUrl));
    cddbForm->addRow(MakeCheck(cddb, "chkUseCoverArt",
                               QStringLiteral("Embed the release's cover art (with MusicBrainz)"),
                               bindings, &S::UseCoverArt));
    cddbForm->addRow(QStringLiteral("Cover Art Archive:"),
                     MakeField(cddb, QStringLiteral("edCoverArtUrl"), bindings, &S::CoverArtUrl));
    QLineEdit* coverHosts =
        MakeField(cddb, QStringLiteral("edCoverImageHosts"), bindings, &S::CoverImageHosts);
    coverHosts->setToolTip(QStringLiteral(
        "The hosts the archive may send the image from, with their subdomains, separated by "
        "commas"));
    cddbForm->addRow(QStringLiteral("Cover image hosts:"), coverHosts);
    QLineEdit* accurateRip =
        MakeField(cddb, QStringLiteral("edAccurateRipUrl"), bindings, &S::AccurateRipUrl);
    accurateRip->setPlaceholderText(QStringLiteral("none: rips are not checked"));
    cddbForm->addRow(QStringLiteral("AccurateRip database:"), accurateRip);
    layout->addWidget(cddb);
    layout->addWidget(MakeDriveOffsetsGroup(page, bindings, actions));
    layout->addStretch(1);
    return page;
}

} // namespace

QTabWidget* MakeOptionsPages(OptionsBindings& bindings, const OptionsPageActions& actions,
                             QWidget* parent)
{
    QTabWidget* pages = MakeTabs(parent, "pcOptions");
    pages->addTab(MakeOutputFormatPage(pages, bindings), QStringLiteral("Output Format"));
    // A tab title shows "&&" as one ampersand.
    pages->addTab(MakeSaveFilenamePage(pages, bindings, actions), QStringLiteral("Save&&Filename"));
    pages->addTab(MakeConverterPage(pages, bindings), QStringLiteral("Converter"));
    pages->addTab(MakeRipperPage(pages, bindings), QStringLiteral("Ripper"));
    pages->addTab(MakeMorePage(pages, bindings, actions), QStringLiteral("More"));
    return pages;
}
