#pragma once

#include <QString>

// What the tool knows of the connected controller and of the profile it waits to read, under
// the system's own names. One object writes it (the controller connection); the pages, the
// window and the runs read it.
struct LinkState {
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
    quint16 connect_vid = 0;
    quint16 connect_pid = 0;
    bool config_loaded = false;
    quint32 device_uptime = 0;
    // knpautoset_num: the highest-numbered button pressed in the last poll, for auto-bind
    int knpautoset_num = 0;
};
