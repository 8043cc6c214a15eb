/*
 * Plays a USB controller in memory: reports from the host change a memory image and some run-time
 * state, and answers are built from these. The three report entry points first pass transferGate,
 * which counts the transfer and injects faults; the mode then decides whether feature reports
 * (run) or output reports (bootloader) are accepted. A command is written first and stays
 * remembered, so that a later feature read can be answered from it. Restarts go through
 * reenumerate, which sets a boot time ahead of the clock. Scripts and axis motion have no timer:
 * they are worked out from the uptime when a report is read. No lock is taken here, so callers
 * must serialise access.
 */
#include "sim/virtual_controller.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/axes/calibration.h"
#include "core/profile/vocabulary.h"
#include "platform/paths.h"
#include "platform/trace.h"

namespace kxr::sim {

namespace {

// The errno value becomes its system message, so callers get text to show and no number to
// compare.
Status osError(int code)
{
    return Status::failure(std::system_category().message(code));
}

// A factory reset fills the memory with this value, and statusReport shows a board byte still
// holding it as 0.
constexpr std::uint8_t kErased = 0xFF;

// The bootloader's two requests other than a page, byte for byte as the device takes them:
// written out here, not taken from the host's builders, so a wrong layout there fails the
// flash tests instead of agreeing with itself.
constexpr std::size_t kLeaveLength = 259; // 00 FF FF, the rest 00
constexpr std::size_t kFactoryResetLength = 131; // 00 EE EE, the rest 00

// a command report's command, address and length; the rest only by its report id
VirtualController::Request recorded(std::span<const std::uint8_t> report)
{
    // The first byte is read unchecked, so callers pass only non-empty reports.
    VirtualController::Request r { false, report[0] };
    if (report[0] == report::kCommandId && report.size() > CommandReport::kCommandOffset) {
        // Only the bytes before the payload are copied. A shorter report leaves the remaining
        // header bytes as a fresh CommandReport has them.
        CommandReport command;
        std::copy_n(report.begin(), std::min(report.size(), CommandReport::kPayloadOffset), command.bytes().begin());
        r.command = command.command();
        r.address = command.address();
        r.length = command.length();
    }
    return r;
}

// The length is compared first, which keeps the fixed indexes in range. 259 bytes of 00 FF FF and
// 256 zeros match the leave request; a single non-zero byte in the tail makes it no request.
bool isRequest(std::span<const std::uint8_t> report, std::size_t length, std::uint8_t marker)
{
    return report.size() == length && report[0] == 0x00 && report[1] == marker && report[2] == marker
        && std::all_of(report.begin() + 3, report.end(), [](std::uint8_t b) { return b == 0x00; });
}
constexpr int kMainInterface = 0;

// the image file as it stands: a memory image, nothing (missing), or why it cannot be one
Result<std::optional<Image>> readImageFile(const std::string &file)
{
    using R = Result<std::optional<Image>>;
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as present and goes
    // on to the read instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return std::optional<Image>();
    Result<std::string> bytes = paths::readRegularFile(file, kImageSize);
    if (!bytes)
        return R::failure(bytes.error());
    // Demanding the exact size also means that the copy below fills the whole array and cannot run
    // past its end.
    if (bytes->size() != kImageSize)
        return R::failure(file + " holds " + std::to_string(bytes->size()) + " bytes; a controller's memory is "
            + std::to_string(kImageSize));
    Image image {};
    // A plain char may be signed, so the cast brings back the byte: -1 becomes 0xFF.
    std::ranges::transform(*bytes, image.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
    return std::optional<Image>(image);
}

// through a temporary file, so a run stopped halfway leaves the previous image whole; a failure
// is said where a user sees it, since the next run would start from an older memory
void storeImageFile(const std::string &file, const Image &image)
{
    const Status stored = paths::writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char *>(image.data()), image.size()));
    // The failure is only reported, not returned, so the Apply that asked for the store still
    // succeeds and the restart goes on.
    if (!stored) {
        Trace::write("KXR_SIM : the memory was not kept: " + stored.error());
        std::fprintf(stderr, "KXR_SIM: the memory was not kept: %s\n", stored.error().c_str());
    }
}

} // namespace

// Uses the same reader as the constructor, so both judge a file alike. A missing file is a success
// holding no image.
Status imageFileUsable(const std::string &file)
{
    return readImageFile(file).status();
}

// The parameter is moved into m_scenario first, so the later initialisers must read m_scenario.
// This relies on m_scenario being declared before the members built from it. With the boot time
// set to now, the controller is present at once.
VirtualController::VirtualController(ControllerScenario scenario, Clock &clock)
    : m_scenario(std::move(scenario))
    , m_clock(clock)
    , m_mode(m_scenario.startInBootloader ? Mode::Bootloader : Mode::Run)
    , m_memory(m_scenario.image)
    , m_firmwareDate(m_scenario.firmwareDate)
    , m_bootAt(clock.now())
    , m_identity(m_scenario.identity)
{
    for (const auto &g : m_scenario.grips)
        m_grips.emplace_back(g);
    // There are three outcomes: an unusable file keeps the scenario's image and turns storing off,
    // a missing file keeps the scenario's image and lets the first Apply create the file, and a
    // readable one replaces the scenario's image.
    if (!m_scenario.imageFile.empty()) {
        const auto stored = readImageFile(m_scenario.imageFile);
        if (!stored) {
            m_storeImage = false;
            Trace::write("KXR_SIM : image file not used, and left as it is: " + stored.error());
            std::fprintf(stderr, "KXR_SIM: image file not used, and left as it is: %s\n", stored.error().c_str());
        } else if (*stored) {
            m_memory = **stored;
        }
    }
    // the stored profile is damaged from the start, and every seal damages it again
    damageCrc();
}

void VirtualController::damageCrc()
{
    const auto wrong = m_scenario.faults.wrongCrc;
    if (wrong != Faults::Crc::None) {
        const std::size_t at = wrong == Faults::Crc::A ? kCrcAAt : kCrcBAt;
        // XOR with a non-zero constant gives a word that differs from the one found, whatever that
        // was: 0x1234 becomes 0x486E.
        setImageWord(m_memory, at, static_cast<std::uint16_t>(imageWord(m_memory, at) ^ 0x5A5A));
    }
}

bool VirtualController::present() const
{
    // The boot time itself counts as present, so a restart delay of 0 leaves no gap. Being
    // unplugged wins over the time.
    return !m_unplugged && m_clock.now() >= m_bootAt;
}

std::vector<HidDeviceInfo> VirtualController::interfaces() const
{
    HidDeviceInfo main;
    main.vendorName = m_scenario.vendorName;
    main.interfaceNumber = 0;
    // The bootloader's identity comes from the scenario alone, so a damaged or erased memory does
    // not change how it shows up. present() is not consulted here.
    if (m_mode == Mode::Bootloader) {
        main.vendorId = m_scenario.bootloaderVendorId;
        main.productId = m_scenario.bootloaderProductId;
        main.productName = m_scenario.bootloaderName;
        main.serialNumber = m_scenario.bootloaderSerial;
        return { main };
    }

    // the firmware takes its USB identity from the image unless the image holds none
    const std::uint16_t vid = imageWord(m_memory, kVendorIdAt);
    const std::uint16_t pid = imageWord(m_memory, kProductIdAt);
    // One unusable id discards both ids and the name: vendor 0x1234 with product 0xFFFF still
    // shows the no-profile identity. An image erased by a factory reset ends up here too.
    const bool blank = vid == 0 || vid == 0xFFFF || pid == 0 || pid == 0xFFFF;
    main.vendorId = blank ? m_scenario.noProfileVendorId : vid;
    main.productId = blank ? m_scenario.noProfileProductId : pid;
    // The name ends at the first 0 or 0xFF or after kNameLength bytes, so a full-length name needs
    // no terminator. An empty result falls back to the scenario's name.
    for (std::size_t i = 0; !blank && i < kNameLength; ++i) {
        const std::uint8_t c = m_memory[kNameAt + i];
        if (c == 0 || c == 0xFF)
            break;
        main.productName += static_cast<char>(c);
    }
    if (main.productName.empty())
        main.productName = m_scenario.noProfileName;
    // Without an override the serial number follows the firmware date, so it changes once a flash
    // has been completed and the bootloader left.
    main.serialNumber = m_scenario.serialOverride.empty() ? "KXR-JOY-" + m_firmwareDate : m_scenario.serialOverride;
    main.featureReportLength = static_cast<int>(report::kStatusLength);

    std::vector<HidDeviceInfo> out { main };
    // The extra interface shares the identity but has no feature reports: transferGate answers
    // EPIPE for any interface other than the main one.
    if (m_scenario.secondInterface) {
        HidDeviceInfo extra = main;
        extra.interfaceNumber = 1;
        extra.featureReportLength = 0;
        out.push_back(extra);
    }
    return out;
}

Status VirtualController::transferGate(int interface, std::size_t length)
{
    // Counting comes before the checks, so failed transfers count as well and the fault numbers
    // start at 1. With unplugAfter 5, the sixth transfer unplugs the controller and already gets
    // ENODEV itself.
    ++m_transfers;
    const Faults &f = m_scenario.faults;
    if (f.unplugAfter > 0 && m_transfers > f.unplugAfter && !m_unplugged)
        unplug();
    if (!present())
        return osError(ENODEV);
    // The failing window is failCount transfers long: failTransfer 3 with failCount 2 fails the
    // third and fourth, and the fifth passes.
    if (f.failTransfer > 0 && m_transfers >= f.failTransfer && m_transfers < f.failTransfer + f.failCount)
        return osError(EIO);
    if (f.rejectLength != 0 && length == f.rejectLength)
        return osError(EINVAL);
    if (interface != kMainInterface)
        return osError(EPIPE); // that interface has no reports of this kind
    return {};
}

Status VirtualController::setFeature(int interface, std::span<const std::uint8_t> report)
{
    // Recorded before the gate, so the list also holds requests that then fail.
    if (m_recording && !report.empty())
        m_requests.push_back(recorded(report));
    if (Status s = transferGate(interface, report.size()); !s)
        return s;
    if (m_mode != Mode::Run || report.empty())
        return osError(EPIPE);

    switch (report[0]) {
    case report::kCommandId: {
        if (report.size() < report::kCommandLength)
            return osError(EINVAL);
        const CommandReport r(report.first<report::kCommandLength>());
        // Must be stored before the command is handled: a restarting command clears m_haveRequest
        // in reenumerate, and storing afterwards would let a request from before the restart be
        // answered after it.
        m_lastRequest = r;
        m_haveRequest = true;
        return handleCommand(r);
    }
    case report::kShiftId:
        if (report.size() < report::kShiftLength)
            return osError(EINVAL);
        // The shift script writes the same field, so a value set here stands until runScripts
        // applies another step or a restart zeroes it.
        m_shiftFlags = report[1];
        m_shiftExtra = report[2];
        return {};
    case report::kIdentityId: {
        if (report.size() < report::kIdentityLength)
            return osError(EINVAL);
        const IdentityReport r(report.first<report::kIdentityLength>());
        // Reading a block takes two transfers: this write selects it and the next feature read
        // returns it. The number is kept unchecked and tested when the answer is built. A write to
        // a block out of range is dropped, yet succeeds.
        if (r.operation() == IdentityReport::kRead)
            m_identityBlock = r.block();
        else if (r.operation() == IdentityReport::kWrite && r.block() < IdentityReport::kBlocks)
            m_identity[r.block()] = r.words();
        return {};
    }
    default:
        return osError(EPIPE);
    }
}

Status VirtualController::getFeature(int interface, std::span<std::uint8_t> report)
{
    if (m_recording && !report.empty())
        m_requests.push_back({ true, report[0], 0 });
    if (Status s = transferGate(interface, report.size()); !s)
        return s;
    if (m_mode != Mode::Run || report.empty())
        return osError(EPIPE);

    // The buffer carries the request in and the answer out, so the id must be saved before the
    // fill. The fill makes bytes beyond the answer read as 0.
    const std::uint8_t id = report[0];
    std::ranges::fill(report, 0);
    switch (id) {
    case report::kCommandId:
        if (report.size() < report::kCommandLength)
            return osError(EINVAL);
        answerCommand(report);
        return {};
    case report::kStatusId: {
        if (report.size() < report::kStatusLength)
            return osError(EINVAL);
        // The scripts run first because statusReport is const and only copies the button and shift
        // state they leave behind.
        runScripts();
        StatusReport status = statusReport();
        // each spike is seen by one status read only
        const std::uint32_t now = uptimeMs();
        for (std::size_t i = 0; i < StatusReport::kAxes; ++i) {
            const auto &spikes = m_scenario.travels[i].spikes;
            std::size_t &next = m_spikesShown[i];
            // The first spike that is due gets shown, and others due by now are skipped. With
            // spikes at 100, 150 and 400 ms, a read at 200 shows the first, one at 250 none, one
            // at 400 the last. Only the raw value is replaced; the axis output stays as computed
            // from the motion.
            if (next < spikes.size() && spikes[next].atMs <= now) {
                status.setAxisRaw(i, static_cast<std::uint16_t>(std::clamp<std::int32_t>(spikes[next].raw, 0, 0xFFFF)));
                while (next < spikes.size() && spikes[next].atMs <= now)
                    ++next;
            }
        }
        std::ranges::copy(status.bytes(), report.begin());
        return {};
    }
    case report::kShiftId:
        if (report.size() < report::kShiftLength)
            return osError(EINVAL);
        runScripts();
        report[0] = report::kShiftId;
        report[1] = m_shiftFlags;
        report[2] = m_shiftExtra;
        return {};
    case report::kIdentityId: {
        if (report.size() < report::kIdentityLength)
            return osError(EINVAL);
        IdentityReport answer;
        answer.setOperation(IdentityReport::kRead);
        answer.setBlock(m_identityBlock);
        if (m_identityBlock < IdentityReport::kBlocks)
            answer.setWords(m_identity[m_identityBlock]);
        std::ranges::copy(answer.bytes(), report.begin());
        return {};
    }
    default:
        return osError(EPIPE);
    }
}

Status VirtualController::setOutputReport(int interface, std::span<const std::uint8_t> report)
{
    if (Status s = transferGate(interface, report.size()); !s)
        return s;
    if (m_mode != Mode::Bootloader)
        return osError(EPIPE);

    if (isRequest(report, kLeaveLength, 0xFF)) {
        // The date must be taken before the pages are cleared, since it is searched for in them.
        // Leaving without having sent a page keeps the old date.
        if (!m_pages.empty())
            m_firmwareDate = flashedFirmwareDate();
        m_pages.clear();
        if (m_scenario.faults.staysInBootloader)
            reenumerate(Mode::Bootloader); // it restarts, and comes back as the bootloader
        else
            reenumerate(Mode::Run);
        return {};
    }
    if (report.size() == bootloader::kPageLength) {
        // Pages are numbered from 1, so a fault value of 0 matches none. A refused page is not
        // stored, so sending it again gets the same number and the same refusal.
        const int page = static_cast<int>(m_pages.size()) + 1;
        if (page == m_scenario.faults.refusePage)
            return osError(EPROTO);
        m_pages.emplace_back(report.begin() + bootloader::kRecordOffset, report.end());
        // Copied at each page, so the record also shows a flash that broke off and outlasts the
        // clearing on leave.
        m_flashed = m_pages;
        if (page == m_scenario.faults.unplugAfterPage)
            unplug();
        return {};
    }
    if (isRequest(report, kFactoryResetLength, 0xEE)) {
        // Only the memory is erased: the controller stays in its bootloader, and the image file,
        // which Apply alone writes, is untouched.
        m_memory.fill(kErased);
        ++m_factoryResets;
        return {};
    }
    return osError(EINVAL);
}

Status VirtualController::handleCommand(const CommandReport &r)
{
    // The length byte comes from the host and may exceed what a report can carry, so it is capped
    // before the payload is cut.
    const auto payload = r.payload().first(std::min<std::size_t>(r.length(), CommandReport::kMaxPayload));
    switch (static_cast<Command>(r.command())) {
    case Command::ReadMemory:
        break; // answered by the next read
    case Command::WriteMemory:
        for (std::size_t i = 0; i < payload.size(); ++i) {
            const std::size_t at = r.address() + i;
            // Bytes past the end are dropped one by one: two bytes written at kImageSize - 1 store
            // the first and lose the second. The change shows in reads at once, while sealing and
            // the file wait for Apply.
            if (at < kImageSize)
                m_memory[at] = payload[i];
        }
        break;
    case Command::Apply: {
        // Sealing must come before the store and the restart, so that the file and the restarted
        // controller both hold the sealed image.
        sealImage(m_memory);
        damageCrc();
        ++m_applies;
        if (!m_scenario.imageFile.empty() && m_storeImage)
            storeImageFile(m_scenario.imageFile, m_memory);
        reenumerate(Mode::Run);
        break;
    }
    case Command::Restart:
        // Unlike Apply, nothing is sealed or stored here; bytes written earlier simply stay in the
        // memory.
        ++m_restarts;
        reenumerate(Mode::Run);
        break;
    case Command::EnterBootloader:
        reenumerate(Mode::Bootloader);
        break;
    case Command::JoystickStop:
        m_joystickRunning = false;
        break;
    case Command::JoystickStart:
        m_joystickRunning = true;
        break;
    case Command::GripExchange:
        // A port without a grip is ignored and the command still succeeds. The jump to the grip's
        // bootloader also needs the right key as its argument.
        if (GripBoard *g = grip(r.port())) {
            const auto what = static_cast<GripRequest>(r.bytes()[CommandReport::kGripRequestOffset]);
            const std::uint8_t arg = r.bytes()[CommandReport::kGripArgumentOffset];
            if (what == GripRequest::SetValue)
                g->setValue(arg);
            else if (what == GripRequest::JumpToBootloader && arg == request::kGripBootloaderKey)
                g->jumpToBootloader();
        }
        break;
    case Command::PortPassThrough:
        if (GripBoard *g = grip(r.port()))
            g->passThrough(payload);
        break;
    // As with ReadMemory, the write only names what is wanted; answerCommand fetches the grip's
    // bytes at the next read.
    case Command::PortAnswer:
        break;
    case Command::LedRestore:
        for (auto &group : m_ledPreview)
            group.clear();
        ++m_ledRestores;
        Trace::write("KXR_SIM : LED default colours");
        break;
    case Command::LedPreviewStatus:
    case Command::LedPreviewMaster:
    case Command::LedPreviewSlave:
    case Command::LedPreviewExtension: {
        static constexpr std::array<std::size_t, kLedGroups> kLeds { 4, 20, 20, 10 };
        // The four commands must keep consecutive values, as their distance from the first is the
        // group index: 103 - 101 = 2, a group of 20 LEDs. The byte count comes from the table, not
        // from the request's length.
        const std::size_t group = r.command() - static_cast<std::uint8_t>(Command::LedPreviewStatus);
        m_ledPreview[group].assign(
            r.payload().begin(), r.payload().begin() + static_cast<std::ptrdiff_t>(kLeds[group]));
        traceLeds(static_cast<int>(group));
        break;
    }
    default:
        break; // unknown commands are ignored, as the firmware does
    }
    return {};
}

void VirtualController::answerCommand(std::span<std::uint8_t> report) const
{
    // The answer starts as a copy of the request, so it echoes the header, and payload bytes not
    // overwritten below repeat the request's. The request is not used up: reading again answers
    // again, from the memory as it is then.
    CommandReport answer = m_haveRequest ? m_lastRequest : CommandReport();
    auto payload = answer.payload();
    switch (static_cast<Command>(answer.command())) {
    case Command::ReadMemory:
        for (std::size_t i = 0; i < std::min<std::size_t>(answer.length(), CommandReport::kMaxPayload); ++i) {
            const std::size_t at = answer.address() + i;
            std::uint8_t v = at < kImageSize ? m_memory[at] : 0;
            // The fault inverts the byte in the answer only, so a stored 0x3C reads as 0xC3 while
            // the memory keeps 0x3C.
            if (static_cast<int>(at) == m_scenario.faults.corruptAddress)
                v = static_cast<std::uint8_t>(~v);
            payload[i] = v;
        }
        break;
    case Command::GripExchange: {
        const auto *g = grip(answer.port());
        // nothing on the port: the LED byte reads 255
        std::array<std::uint8_t, CommandReport::kGripStatusCount> status {};
        status.back() = 255;
        if (g)
            status = g->queryAnswer();
        std::ranges::copy(status, payload.begin());
        break;
    }
    case Command::PortAnswer: {
        const auto *g = grip(answer.port());
        std::array<std::uint8_t, CommandReport::kPortAnswerLength> bytes {};
        if (g)
            bytes = g->answer();
        std::ranges::copy(bytes, payload.begin());
        break;
    }
    default:
        break;
    }
    std::ranges::copy(answer.bytes(), report.begin());
}

std::string VirtualController::flashedFirmwareDate() const
{
    // a firmware that names itself wins over the scenario's date
    static constexpr std::string_view kMark = "KXR-JOY-";
    for (const auto &page : m_pages) {
        const std::string text(page.begin(), page.end());
        // The search resumes one character on, so a mark without a date does not hide a later one.
        // "KXR-JOY-12345678" gives "12345678"; fewer than eight digits are passed over. Mark and
        // digits must lie in the same page.
        for (auto at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1)) {
            std::string date = text.substr(at + kMark.size(), 8);
            if (date.size() == 8 && std::ranges::all_of(date, [](char c) { return c >= '0' && c <= '9'; }))
                return date;
        }
    }
    return m_scenario.flashedFirmwareDate;
}

void VirtualController::reenumerate(Mode mode)
{
    m_mode = mode;
    ++m_generation;
    // With a delay of 500 ms at clock time 2000, the controller is present again from 2500, where
    // its uptime starts at 0. Memory, identity blocks and received pages survive.
    m_bootAt = m_clock.now() + Clock::Duration(m_scenario.restartDelayMs);
    m_haveRequest = false;
    m_joystickRunning = true;
    m_buttons.fill(0);
    m_buttonStep = 0;
    m_shiftFlags = 0;
    m_shiftStep = 0;
    for (auto &group : m_ledPreview)
        group.clear();
    // The hook comes last so that it sees the new mode and generation. Both events go out at once,
    // although present() stays false until the delay has passed.
    if (m_onChange) {
        m_onChange(HidChangeEvent::Action::Remove);
        m_onChange(HidChangeEvent::Action::Add);
    }
}

void VirtualController::unplug()
{
    m_unplugged = true;
    // Raised here and not in plug(), so handles opened before the unplugging stay dead after the
    // return.
    ++m_generation;
    if (m_onChange)
        m_onChange(HidChangeEvent::Action::Remove);
}

void VirtualController::plug()
{
    m_unplugged = false;
    // No restart delay applies: the controller is present at once, with its uptime back at 0 and
    // in the mode it was pulled in.
    m_bootAt = m_clock.now();
    if (m_onChange)
        m_onChange(HidChangeEvent::Action::Add);
}

GripBoard *VirtualController::grip(std::uint8_t port)
{
    // If two grips share a port, the first wins. The pointer refers into m_grips and is invalid
    // once that vector reallocates.
    for (auto &g : m_grips)
        if (g.port() == port)
            return &g;
    return nullptr;
}

const GripBoard *VirtualController::grip(std::uint8_t port) const
{
    for (const auto &g : m_grips)
        if (g.port() == port)
            return &g;
    return nullptr;
}

std::uint32_t VirtualController::uptimeMs() const
{
    const auto now = m_clock.now();
    // During a restart the boot time lies ahead, and the negative difference would turn into a
    // huge unsigned number; 0 is given instead.
    return now > m_bootAt ? static_cast<std::uint32_t>((now - m_bootAt).count()) : 0;
}

void VirtualController::runScripts()
{
    const std::uint32_t t = uptimeMs();
    const auto &buttons = m_scenario.buttons;
    // The loop stops at the first step not yet due, so the steps must be sorted by time. The index
    // is kept between calls, so a step is not applied again until a restart resets it.
    for (; m_buttonStep < buttons.size() && buttons[m_buttonStep].atMs <= t; ++m_buttonStep) {
        const ButtonStep &s = buttons[m_buttonStep];
        // Buttons count from 1, so button 1 is element 0, and numbers out of range are ignored.
        // The lines are cut to seven bits, which leaves the top bit to the pressed flag.
        if (s.button >= 1 && s.button <= StatusReport::kButtons)
            m_buttons[s.button - 1u]
                = static_cast<std::uint8_t>((s.lines & 0x7F) | (s.pressed ? StatusReport::kButtonPressed : 0));
    }
    const auto &shifts = m_scenario.shifts;
    for (; m_shiftStep < shifts.size() && shifts[m_shiftStep].atMs <= t; ++m_shiftStep)
        m_shiftFlags = shifts[m_shiftStep].flags;
}

std::uint16_t VirtualController::axisRaw(std::size_t axis, std::uint32_t t) const
{
    const AxisMotion &m = m_scenario.axes[axis];
    const AxisTravel &travel = m_scenario.travels[axis];
    std::int64_t raw = m.centre;
    if (!travel.points.empty()) {
        const auto &pts = travel.points;
        std::uint32_t at = t;
        // The last point's time is the period: with the last point at 1000 ms, t = 2500 reads the
        // travel at 500. A last time of 0 would divide by zero, hence the check.
        if (travel.repeat && pts.back().atMs > 0)
            at = t % pts.back().atMs;
        // Holds the last value once the travel is over; the cases below replace it for earlier
        // times.
        raw = pts.back().raw;
        if (at <= pts.front().atMs) {
            raw = pts.front().raw;
        } else {
            for (std::size_t k = 1; k < pts.size(); ++k)
                if (at <= pts[k].atMs) {
                    // in 64 bits: raws from the two ends of int32 overflow a 32-bit difference
                    const std::int64_t span = std::int64_t { pts[k].atMs } - pts[k - 1].atMs;
                    const std::int64_t into = std::int64_t { at } - pts[k - 1].atMs;
                    const std::int64_t rise = std::int64_t { pts[k].raw } - pts[k - 1].raw;
                    // Linear between neighbours: from 1000 at 100 ms to 5000 at 300 ms, 150 ms
                    // gives 1000 + 4000 * 50 / 200 = 2000.
                    raw = span ? pts[k - 1].raw + rise * into / span : pts[k].raw;
                    break;
                }
        }
        if (travel.turn) {
            const std::int64_t turn = travel.turn;
            // The remainder of a negative number is negative in C++, so a turn is added before the
            // second remainder: -100 on a turn of 65536 becomes 65436.
            raw = ((raw % turn) + turn) % turn;
        }
    } else if (m.amplitude != 0 && m.periodMs != 0) {
        // triangle wave: -period..+period over one period
        const std::int64_t p = m.periodMs;
        const std::int64_t x = (std::int64_t { t } + m.phaseMs) % p;
        // With centre 30000, amplitude 1000 and period 400, x = 0 gives 29000, x = 100 the centre
        // and x = 200 the peak of 31000, after which it falls again.
        const std::int64_t tri = x < p / 2 ? 4 * x - p : 3 * p - 4 * x;
        raw += m.amplitude * tri / p;
    }
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(raw, 0, 0xFFFF));
}

std::int64_t VirtualController::turnedByOffset(std::size_t axis, std::int64_t raw, int quarters) const
{
    // an angle sensor's stored offset turns its zero by whole quarters, as the firmware does
    if (axis >= kCalibrationRows || quarters <= 0)
        return raw;
    // The setup table counts axes from 1, hence the + 1. The source stored there decides the size
    // of a quarter; a source without one leaves the raw value unturned.
    const std::size_t code = m_memory[setup::kAxis.at(axis + 1, setup::axis::kSource).offset];
    const int quarter = calibrationRule(vocab::kSources.text(code), 0, 0).quarter;
    if (quarter <= 0)
        return raw;
    const std::int64_t turn = 4LL * quarter;
    // With a quarter of 1024 and three quarters, raw 2000 becomes 5072, which wraps at 4096 to
    // 976.
    return ((raw + std::int64_t { quarter } * quarters) % turn + turn) % turn;
}

StatusReport VirtualController::statusReport() const
{
    StatusReport r;
    const std::uint32_t t = uptimeMs();
    const std::uint32_t seconds = t / 1000;
    r.setPcbIndex(m_memory[kPcbAt] == kErased ? 0 : m_memory[kPcbAt]);
    // 3,725,000 ms shows as 1 h, 2 min, 5 s. The hours stop at 255 instead of wrapping in their
    // byte.
    r.setUptime(static_cast<std::uint8_t>(std::min<std::uint32_t>(seconds / 3600, 255)),
        static_cast<std::uint8_t>(seconds / 60 % 60), static_cast<std::uint8_t>(seconds % 60));

    const AppliedOffsets offsets = appliedOffsets(std::span(m_memory).first(device::kSetupSize));
    for (std::size_t i = 0; i < StatusReport::kAxes; ++i) {
        const AxisMotion &m = m_scenario.axes[i];
        const std::int64_t raw = axisRaw(i, t);
        const std::int64_t span = m.span ? m.span : 1;
        // The output is centred on 30000 and reaches its ends one span away: centre 32768, span
        // 10000 and raw 37768 give 45000. It uses the raw value before the stored offset turns it.
        // A span of 0 counts as 1 to avoid dividing by zero.
        const std::int64_t out = std::clamp<std::int64_t>(30000 + (raw - m.centre) * 30000 / span, 0, 60000);
        r.setAxisRaw(i, static_cast<std::uint16_t>(turnedByOffset(i, raw, offsets[i])));
        r.setAxisOutput(i, static_cast<std::uint16_t>(out));
        r.setLinkErrors(i, m.linkErrors);
    }
    for (std::size_t b = 0; b < StatusReport::kButtons; ++b)
        r.bytes()[StatusReport::kButtonOffset + b] = m_buttons[b];
    r.setShiftState(m_shiftFlags & ShiftReport::kShiftLevels);
    for (std::size_t c = 0; c < StatusReport::kChains; ++c) {
        r.setChainWord(c, m_scenario.chainWords[c]);
        r.setChainErrors(c, m_scenario.chainErrors[c]);
    }
    r.setVoltage(m_scenario.voltageTenths, m_scenario.voltageAlarm);
    r.setLifetime(m_scenario.lifetime);
    return r;
}

std::optional<Rgb> VirtualController::ledColour(int group, std::size_t led) const
{
    // The group's sign is tested before the cast to an unsigned index. A cleared group has size 0,
    // so no LED in it has a colour.
    if (group < 0 || group >= kLedGroups || led >= m_ledPreview[static_cast<std::size_t>(group)].size())
        return std::nullopt;
    return colourOfCode(m_ledPreview[static_cast<std::size_t>(group)][led]);
}

void VirtualController::traceLeds(int group) const
{
    // what a --simulate run with --trace shows of the live LED preview
    static constexpr const char *kGroups[] = { "grips", "on-board", "slave", "extra" };
    std::string line = std::string("KXR_SIM : LED ") + kGroups[group];
    for (std::size_t i = 0; i < m_ledPreview[static_cast<std::size_t>(group)].size(); ++i) {
        const Rgb c = *ledColour(group, i);
        char buf[16];
        std::snprintf(buf, sizeof buf, " %02X%02X%02X", c.red, c.green, c.blue);
        line += buf;
    }
    Trace::write(line);
}

} // namespace kxr::sim
