#pragma once

#include <QString>

#include "core/app/settings.h"

// What the window knows of the connected controller and the profile, under the system's own
// names. Written by the main window only; pages and the automatic runs read it.
struct MainWindowState {
    // check_joy: the status poll may run (false while a transaction holds the controller and
    // during shutdown)
    bool check_joy = false;
    QString connect_vid_str;
    QString connect_pid_str;
    QString connect_nam_str;
    QString connect_frm_str;
    QString connect_sft_str;
    bool connect_default_set = false;
    quint32 connect_time = 0;
    int factory_mode = 0;
    int workstation_mode = 0;
    int hwd_report_profile_base = 0;
    int hwd_report_profile_grip = 0;
    int hwd_report_profile_panel = 0;
    bool bin_profile_with_options = false;
    bool bin_profile_with_options_pcb = false;
    QString connect_prf; // a profile file for an unattended import or export; no dialogs while set
    quint16 keyboard_key = 0;
    quint16 connect_vid = 0;
    quint16 connect_pid = 0;
    QString base_caption;
    bool config_loaded = false;
    quint32 device_uptime = 0;
    // knpautoset_num: the highest-numbered button pressed in the last poll, for auto-bind
    int knpautoset_num = 0;
};

// What a page may read of the window: the settings and the window's state. A page changes
// neither; what it wants done it asks for with a signal.
struct PageContext {
    const kxr::Settings *settings = nullptr;
    const MainWindowState *state = nullptr;
};
