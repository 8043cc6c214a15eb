<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>kxr</name>
    <message>
        <source>-NO CONNECTION (Select device from the list)-</source>
        <translation>-未连接（请从列表中选择设备）-</translation>
    </message>
</context>
<context>
    <name>kxr::TMainForm</name>
    <message>
        <source>Source:</source>
        <translation>源：</translation>
    </message>
    <message>
        <source>Destination1:</source>
        <translation>目标1：</translation>
    </message>
    <message>
        <source>Destination2:</source>
        <translation>目标2：</translation>
    </message>
    <message>
        <source>Destination3:</source>
        <translation>目标3：</translation>
    </message>
    <message>
        <source>Destination4:</source>
        <translation>目标4：</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>START</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>HIDE</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>LINK</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Enable USB Devices list filter (Show only KXR devices)</source>
        <translation>启用 USB 设备列表过滤（仅显示 KXR 设备）</translation>
    </message>
    <message>
        <source>Shift:</source>
        <translation>Shift：</translation>
    </message>
    <message>
        <source>Virtual detents:</source>
        <translation>虚拟卡位：</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom：</translation>
    </message>
    <message>
        <source>Trimmer:</source>
        <translation>配平：</translation>
    </message>
    <message>
        <source>Show/Hide tool</source>
        <translation>显示/隐藏工具</translation>
    </message>
    <message>
        <source>Switch tool</source>
        <translation>切换工具</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>KXR_SHIFT: the settings were not saved: %1</source>
        <translation>KXR_SHIFT：设置未保存：%1</translation>
    </message>
    <message>
        <source>AutoStart</source>
        <translation>自动启动</translation>
    </message>
    <message>
        <source>Start with the desktop session and start mirroring</source>
        <translation>随桌面会话启动并开始同步</translation>
    </message>
    <message>
        <source>KXR_SHIFT: AutoStart was not changed: %1</source>
        <translation>KXR_SHIFT：自动启动未更改：%1</translation>
    </message>
    <message>
        <source>Language: the tool starts again in the one chosen</source>
        <translation>语言：程序将以所选语言重新启动</translation>
    </message>
    <message>
        <source>KXR_SHIFT: the language was not changed: %1</source>
        <translation>KXR_SHIFT：语言未更改：%1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>KXR_SHIFT needs a desktop session: no display found.</source>
        <translation>KXR_SHIFT 需要桌面会话：未找到显示器。</translation>
    </message>
    <message>
        <source>KXR_SHIFT: %1 given twice</source>
        <translation>KXR_SHIFT：%1 重复给出</translation>
    </message>
    <message>
        <source>KXR_SHIFT: %1 (see --help)</source>
        <translation>KXR_SHIFT：%1（参见 --help）</translation>
    </message>
    <message>
        <source>KXR_SHIFT: unknown argument %1 (use --simulate[=FILE], --capture FILE, --capture-anonymous, --trace, --version)</source>
        <translation>KXR_SHIFT：未知参数 %1（请使用 --simulate[=FILE]、--capture FILE、--capture-anonymous、--trace、--version）</translation>
    </message>
    <message>
        <source>Usage: KXR_SHIFT [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]
  --simulate   mirror between virtual controllers (FILE: a scenario; the first
               controller is the source, the next ones destinations 1 to 4;
               a FILE ending in .capture plays that capture back)
  --capture    record every transfer with the devices in FILE, for a bug report
  --capture-anonymous  mask serial numbers and the identity block in it
  --trace      write the trace lines on stderr
  --version    print the version and exit</source>
        <translation>用法：KXR_SHIFT [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]
  --simulate   在虚拟控制器之间镜像（FILE：场景文件；第一个
               控制器为源，其后为目标 1 至 4；
               以 .capture 结尾的 FILE 将回放该记录）
  --capture    将与设备的每次通信记录到 FILE，用于错误报告
  --capture-anonymous  在记录中隐藏序列号和身份块
  --trace      将跟踪信息输出到 stderr
  --version    显示版本并退出</translation>
    </message>
</context>
</TS>
