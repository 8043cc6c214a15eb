<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AxisEditorPanel</name>
    <message>
        <source>Joystick logical (output)</source>
        <translation>操纵杆逻辑轴（输出）</translation>
    </message>
    <message>
        <source>Axis Name</source>
        <translation>轴名称</translation>
    </message>
    <message>
        <source>Output value</source>
        <translation>输出值</translation>
    </message>
    <message>
        <source>Output %</source>
        <translation>输出 %</translation>
    </message>
    <message>
        <source>Axis source (input)</source>
        <translation>轴信号源（输入）</translation>
    </message>
    <message>
        <source>Inversion</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Main port</source>
        <translation>主端口</translation>
    </message>
    <message>
        <source>Sub.Port</source>
        <translation>子端口</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移</translation>
    </message>
    <message>
        <source>Sensor input</source>
        <translation>传感器输入</translation>
    </message>
    <message>
        <source>Link errors</source>
        <translation>连接错误</translation>
    </message>
    <message>
        <source>Axis math: Calibration/Deadzone/Curve</source>
        <translation>轴运算：校准/死区/曲线</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Deadzone %</source>
        <translation>死区 %</translation>
    </message>
    <message>
        <source>Detent #2</source>
        <translation>卡位 #2</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>Axis end</source>
        <translation>轴终点</translation>
    </message>
    <message>
        <source>Axis begin</source>
        <translation>轴起点</translation>
    </message>
    <message>
        <source>Dynamical Deadband</source>
        <translation>动态死区</translation>
    </message>
    <message>
        <source>Sensitivity curve</source>
        <translation>灵敏度曲线</translation>
    </message>
    <message>
        <source>Axis to button</source>
        <translation>轴转按键</translation>
    </message>
    <message>
        <source>Button to axis</source>
        <translation>按键转轴</translation>
    </message>
    <message>
        <source>Button UP</source>
        <translation>按键 上</translation>
    </message>
    <message>
        <source>Button DOWN</source>
        <translation>按键 下</translation>
    </message>
    <message>
        <source>Button RESET</source>
        <translation>按键 复位</translation>
    </message>
    <message>
        <source>Step value</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Reset value</source>
        <translation>复位值</translation>
    </message>
    <message>
        <source>Special functions</source>
        <translation>特殊功能</translation>
    </message>
    <message>
        <source>Function &quot;ZOOM&quot;</source>
        <translation>功能“ZOOM”</translation>
    </message>
    <message>
        <source>Function &quot;TRIM&quot;</source>
        <translation>功能“TRIM”</translation>
    </message>
    <message>
        <source>Center mode</source>
        <translation>中心模式</translation>
    </message>
    <message>
        <source>Shift mode</source>
        <translation>Shift 模式</translation>
    </message>
    <message>
        <source>Mixer mode</source>
        <translation>混合模式</translation>
    </message>
    <message>
        <source>Begin value</source>
        <translation>起始值</translation>
    </message>
    <message>
        <source>Proportion(%)</source>
        <translation>比例(%)</translation>
    </message>
    <message>
        <source>Result axis</source>
        <translation>结果轴</translation>
    </message>
    <message>
        <source>AXIS VISUALISATION</source>
        <translation>轴可视化</translation>
    </message>
    <message>
        <source>Clear axis setup</source>
        <translation>清除轴设置</translation>
    </message>
    <message>
        <source>SAVE AND NEXT</source>
        <translation>保存并下一个</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>LOGICAL SETUP ERROR</source>
        <translation>逻辑设置错误</translation>
    </message>
</context>
<context>
    <name>AxisPreview</name>
    <message>
        <source>Axis logical (output)</source>
        <translation>逻辑轴（输出）</translation>
    </message>
    <message>
        <source>Axis source (input)</source>
        <translation>轴信号源（输入）</translation>
    </message>
</context>
<context>
    <name>BackupHistoryPanel</name>
    <message>
        <source>Backups in</source>
        <translation>备份位于</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>选择文件夹…</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Back to the profile</source>
        <translation>返回配置文件</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>日期和时间</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>VID:PID</source>
        <translation>VID:PID</translation>
    </message>
    <message>
        <source>Written by</source>
        <translation>写入方式</translation>
    </message>
    <message>
        <source>Changes since the one before</source>
        <translation>相对上一个的更改</translation>
    </message>
    <message>
        <source>Restore into the editors</source>
        <translation>恢复到编辑器</translation>
    </message>
    <message>
        <source>Loads this backup as one edit you can undo; SAVE KXR DEVICE then writes it</source>
        <translation>将此备份作为一次可撤销的编辑载入；随后由“写入 KXR 设备”写入</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>firmware update</source>
        <translation>固件更新</translation>
    </message>
    <message>
        <source>command line</source>
        <translation>命令行</translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>已损坏：%1</translation>
    </message>
    <message>
        <source>first backup</source>
        <translation>第一个备份</translation>
    </message>
    <message>
        <source>no changes</source>
        <translation>无更改</translation>
    </message>
    <message>
        <source>1 change: %1</source>
        <translation>1 处更改：%1</translation>
    </message>
    <message>
        <source>%1 changes: %2</source>
        <translation>%1 处更改：%2</translation>
    </message>
    <message>
        <source>(no controller connected: choose a folder)</source>
        <translation>（未连接控制器：请选择文件夹）</translation>
    </message>
    <message>
        <source>The folder cannot be read: %1</source>
        <translation>无法读取文件夹：%1</translation>
    </message>
    <message>
        <source>No backups in this folder yet.</source>
        <translation>此文件夹中还没有备份。</translation>
    </message>
    <message>
        <source>This backup cannot be read: %1</source>
        <translation>无法读取此备份：%1</translation>
    </message>
    <message>
        <source>The editors hold this profile.</source>
        <translation>编辑器中就是此配置文件。</translation>
    </message>
    <message>
        <source>Restoring this backup changes these values in the editors (%1):</source>
        <translation>恢复此备份将更改编辑器中的这些值（%1 个）：</translation>
    </message>
    <message>
        <source>before first write</source>
        <translation>首次写入前</translation>
    </message>
</context>
<context>
    <name>CommandLineRun</name>
    <message>
        <source>Import profile from file</source>
        <translation>从文件导入配置文件</translation>
    </message>
    <message>
        <source>Export profile to file</source>
        <translation>将配置文件导出到文件</translation>
    </message>
    <message>
        <source>Batch update</source>
        <translation>批量更新</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>命令行</translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP, Command line: %1 failed. FILE[%2]</source>
        <translation>KXR_JOY_SETUP，命令行：%1 失败。FILE[%2]</translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP, Command line: %1 failed: %2. FILE[%3]</source>
        <translation>KXR_JOY_SETUP，命令行：%1 失败：%2。FILE[%3]</translation>
    </message>
    <message>
        <source>Error </source>
        <translation>错误 </translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP, Command line: %1 failed: the program was closed before the run was done. FILE[%2]</source>
        <translation>KXR_JOY_SETUP，命令行：%1 失败：程序在运行完成前被关闭。FILE[%2]</translation>
    </message>
</context>
<context>
    <name>DebugStrip</name>
    <message>
        <source>SHIFT 0</source>
        <translation>SHIFT 0</translation>
    </message>
    <message>
        <source>A%1: ---</source>
        <translation>A%1: ---</translation>
    </message>
    <message>
        <source>SR%1: %2</source>
        <translation>SR%1: %2</translation>
    </message>
    <message>
        <source>Joystick</source>
        <translation>操纵杆</translation>
    </message>
    <message>
        <source>Bootloader</source>
        <translation>引导程序</translation>
    </message>
    <message>
        <source>GUI</source>
        <translation>GUI</translation>
    </message>
    <message>
        <source>RSTART</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>J RAW</source>
        <translation>J RAW</translation>
    </message>
</context>
<context>
    <name>DeviceLinkView</name>
    <message>
        <source>No permission to open %1. Fix access (below the device list) installs the udev rule; then plug the controller in again.</source>
        <translation>没有权限打开 %1。“修复访问权限”（设备列表下方）会安装 udev 规则；然后请重新插入控制器。</translation>
    </message>
    <message>
        <source>Sorry, you do not have permission.</source>
        <translation>抱歉，您没有权限。</translation>
    </message>
    <message>
        <source>Check ok, no errors.</source>
        <translation>检查通过，没有错误。</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>an edit</source>
        <translation>一次编辑</translation>
    </message>
    <message>
        <source> (and %1 more)</source>
        <translation> （另有 %1 处）</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>撤销：%1</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>没有可重做的操作</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>重做：%1</translation>
    </message>
</context>
<context>
    <name>FirmwareRunPanel</name>
    <message>
        <source>Auto firmware update:</source>
        <translation>自动固件更新：</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>UPDATE NEXT DEVICE</source>
        <translation>更新下一台设备</translation>
    </message>
</context>
<context>
    <name>GripUpdatePanel</name>
    <message>
        <source>Grip firmware update</source>
        <translation>手柄固件更新</translation>
    </message>
    <message>
        <source>Grip/Board port</source>
        <translation>手柄/电路板端口</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>KXR Firmware files</source>
        <translation>KXR 固件文件</translation>
    </message>
    <message>
        <source>KELDAR Grip Firmware (HEXB) (*.hexb)</source>
        <translation>KELDAR 手柄固件 (HEXB) (*.hexb)</translation>
    </message>
    <message>
        <source>Cmd 01 VERSION</source>
        <translation>命令 01 VERSION</translation>
    </message>
    <message>
        <source>Cmd 02 CalcCRC</source>
        <translation>命令 02 CalcCRC</translation>
    </message>
    <message>
        <source>Cmd 03 ClrFlash</source>
        <translation>命令 03 ClrFlash</translation>
    </message>
    <message>
        <source>Cmd 04 SetADR</source>
        <translation>命令 04 SetADR</translation>
    </message>
    <message>
        <source>Cmd 05 SetPag1</source>
        <translation>命令 05 SetPag1</translation>
    </message>
    <message>
        <source>Cmd 06 SetPag2</source>
        <translation>命令 06 SetPag2</translation>
    </message>
    <message>
        <source>Cmd 07 WritePag</source>
        <translation>命令 07 WritePag</translation>
    </message>
    <message>
        <source>Cmd 08 RST</source>
        <translation>命令 08 RST</translation>
    </message>
    <message>
        <source>JUMP TO BOOTLOADER</source>
        <translation>进入引导程序</translation>
    </message>
    <message>
        <source>EXIT FROM BOOTLOADER</source>
        <translation>退出引导程序</translation>
    </message>
    <message>
        <source>JOYSTICK STOP</source>
        <translation>停止摇杆</translation>
    </message>
    <message>
        <source>JOYSTICK START</source>
        <translation>启动摇杆</translation>
    </message>
    <message>
        <source>UPDATE GRIP FIRMWARE</source>
        <translation>更新手柄固件</translation>
    </message>
    <message>
        <source>Boot</source>
        <translation>引导</translation>
    </message>
    <message>
        <source>Ver</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>LEN</source>
        <translation>LEN</translation>
    </message>
</context>
<context>
    <name>GripWizardPanel</name>
    <message>
        <source>Add-on boards wizzard</source>
        <translation>扩展板向导</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>BTN</source>
        <translation>BTN</translation>
    </message>
    <message>
        <source>AXS</source>
        <translation>AXS</translation>
    </message>
    <message>
        <source>LEN</source>
        <translation>LEN</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Debug [24+4+ID+LED]</source>
        <translation>调试 [24+4+ID+LED]</translation>
    </message>
    <message>
        <source>Byte 1 (btn):</source>
        <translation>字节 1 (btn):</translation>
    </message>
    <message>
        <source>Byte 2 (btn):</source>
        <translation>字节 2 (btn):</translation>
    </message>
    <message>
        <source>Byte 3 (btn):</source>
        <translation>字节 3 (btn):</translation>
    </message>
    <message>
        <source>Byte 4 (axs):</source>
        <translation>字节 4 (axs):</translation>
    </message>
    <message>
        <source>Byte 5 (axs):</source>
        <translation>字节 5 (axs):</translation>
    </message>
    <message>
        <source>Byte 6 (axs):</source>
        <translation>字节 6 (axs):</translation>
    </message>
    <message>
        <source>Byte 7 (axs):</source>
        <translation>字节 7 (axs):</translation>
    </message>
    <message>
        <source>Byte 8 (ID):</source>
        <translation>字节 8 (ID):</translation>
    </message>
    <message>
        <source>Byte 9 (LED):</source>
        <translation>字节 9 (LED):</translation>
    </message>
    <message>
        <source>Set LED</source>
        <translation>设置 LED</translation>
    </message>
    <message>
        <source>RED</source>
        <translation>红</translation>
    </message>
    <message>
        <source>GREEN</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>BLUE</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>MainHeader</name>
    <message>
        <source>Device name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>VID</source>
        <translation>VID</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>USB Connection</source>
        <translation>USB 连接</translation>
    </message>
    <message>
        <source>Fix access</source>
        <translation>修复访问权限</translation>
    </message>
    <message>
        <source>Install the udev rule that lets you open the controllers</source>
        <translation>安装 udev 规则，使您可以打开控制器</translation>
    </message>
    <message>
        <source>UNDO</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>REDO</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>LOAD KXR DEVICE</source>
        <translation>读取 KXR 设备</translation>
    </message>
    <message>
        <source>SAVE KXR DEVICE</source>
        <translation>写入 KXR 设备</translation>
    </message>
    <message>
        <source>LITE</source>
        <translation>LITE</translation>
    </message>
    <message>
        <source>PRO</source>
        <translation>PRO</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>HINTS</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>HINTS OFF</source>
        <translation>关闭提示</translation>
    </message>
    <message>
        <source>DEBUG</source>
        <translation>调试</translation>
    </message>
    <message>
        <source>SHOT</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>%1 (no access)</source>
        <translation>%1（无访问权限）</translation>
    </message>
    <message>
        <source>You may not open this controller yet: use Fix access.</source>
        <translation>您暂时无法打开此控制器：请使用“修复访问权限”。</translation>
    </message>
</context>
<context>
    <name>MainPages</name>
    <message>
        <source>AXIS TAB:</source>
        <translation>轴页：</translation>
    </message>
    <message>
        <source>BUTTONS</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>LEDS</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>PROFILE</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>FIRMWARE</source>
        <translation>固件</translation>
    </message>
</context>
<context>
    <name>OptionsPanel</name>
    <message>
        <source>Application options (Show/Hide CTRL+F12)</source>
        <translation>程序选项（显示/隐藏 CTRL+F12）</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>界面</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>Show GUI DEBUG information</source>
        <translation>显示界面调试信息</translation>
    </message>
    <message>
        <source>Show Developer information (SetPCB)</source>
        <translation>显示开发者信息 (SetPCB)</translation>
    </message>
    <message>
        <source>Calculate ALPS decoding online</source>
        <translation>实时计算 ALPS 解码</translation>
    </message>
    <message>
        <source>Auto-bind pressed button</source>
        <translation>自动绑定按下的按键</translation>
    </message>
    <message>
        <source>Show USB DEBUG information</source>
        <translation>显示 USB 调试信息</translation>
    </message>
    <message>
        <source>USB List Filter (show only VID3344)</source>
        <translation>USB 列表过滤（仅显示 VID3344）</translation>
    </message>
    <message>
        <source>USB HID Device detection </source>
        <translation>USB HID 设备检测 </translation>
    </message>
    <message>
        <source>USB DBT Device detection </source>
        <translation>USB DBT 设备检测 </translation>
    </message>
    <message>
        <source>Reload profile from device on connect or restart </source>
        <translation>连接或重启时从设备重新读取配置文件 </translation>
    </message>
    <message>
        <source>Backup profile changes</source>
        <translation>备份配置文件更改</translation>
    </message>
    <message>
        <source>Save profile after calibration complete</source>
        <translation>校准完成后保存配置文件</translation>
    </message>
    <message>
        <source>Clear profile on firmware update</source>
        <translation>更新固件时清除配置文件</translation>
    </message>
    <message>
        <source>Reset Windows ID and Calibration </source>
        <translation>重置 Windows ID 和校准 </translation>
    </message>
    <message>
        <source>Confirm device writes</source>
        <translation>写入设备前确认</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Firmware file</source>
        <translation>固件文件</translation>
    </message>
    <message>
        <source>Grip port</source>
        <translation>手柄端口</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Settings file</source>
        <translation>设置文件</translation>
    </message>
    <message>
        <source>Open INI files location folder</source>
        <translation>打开 INI 文件所在文件夹</translation>
    </message>
    <message>
        <source>Controller memory</source>
        <translation>控制器存储器</translation>
    </message>
    <message>
        <source>The test clears the whole memory of the controller. Restore the PCB version and the profile afterwards. Hold Ctrl while pressing the button.</source>
        <translation>此测试会清除控制器的全部存储器。测试后请恢复 PCB 版本和配置文件。按下按钮时请按住 Ctrl。</translation>
    </message>
    <message>
        <source>CHECK EEPROM</source>
        <translation>检查 EEPROM</translation>
    </message>
    <message>
        <source>Load options</source>
        <translation>读取选项</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>保存选项</translation>
    </message>
    <message>
        <source>Save hints</source>
        <translation>保存提示</translation>
    </message>
    <message>
        <source>Load hints</source>
        <translation>读取提示</translation>
    </message>
    <message>
        <source>Bug report</source>
        <translation>错误报告</translation>
    </message>
    <message>
        <source>Mask serial numbers and the identity block</source>
        <translation>隐藏序列号和身份块</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Record device traffic for a bug report</source>
        <translation>记录设备通信以提交错误报告</translation>
    </message>
    <message>
        <source>How many backups each controller keeps; the oldest go on each save</source>
        <translation>每个控制器保留多少个备份；每次写入时删除最旧的</translation>
    </message>
    <message>
        <source>Keep all backups</source>
        <translation>保留全部备份</translation>
    </message>
    <message>
        <source>Keep the last %1 backups</source>
        <translation>保留最近 %1 个备份</translation>
    </message>
    <message>
        <source>Can&apos;t record the device traffic: %1</source>
        <translation>无法记录设备通信：%1</translation>
    </message>
</context>
<context>
    <name>PageImage</name>
    <message>
        <source>This page holds changes that are not saved</source>
        <translation>此页面有未保存的更改</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
</context>
<context>
    <name>StatusRow</name>
    <message>
        <source>PCB</source>
        <translation>PCB</translation>
    </message>
    <message>
        <source>-.-- V</source>
        <translation>-.-- V</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>电源</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>运行时间</translation>
    </message>
    <message>
        <source>Lifetime</source>
        <translation>累计时间</translation>
    </message>
    <message>
        <source>System joystick test</source>
        <translation>系统摇杆测试</translation>
    </message>
    <message>
        <source>KXR JOY TESTER</source>
        <translation>KXR JOY TESTER</translation>
    </message>
    <message>
        <source>Direct Input Viewer</source>
        <translation>Direct Input Viewer</translation>
    </message>
</context>
<context>
    <name>TFormAXS</name>
    <message>
        <source>AXES</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>Axis to button (customizable ranges)</source>
        <translation>轴转按键（可调范围）</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Range from</source>
        <translation>范围起</translation>
    </message>
    <message>
        <source>Range to</source>
        <translation>范围止</translation>
    </message>
    <message>
        <source>Throttle double axes functions</source>
        <translation>油门双轴功能</translation>
    </message>
    <message>
        <source>Primary axis</source>
        <translation>主轴</translation>
    </message>
    <message>
        <source>Secondary axis</source>
        <translation>副轴</translation>
    </message>
    <message>
        <source>Axes lock</source>
        <translation>轴锁定</translation>
    </message>
    <message>
        <source>Action button / mode</source>
        <translation>动作按键 / 模式</translation>
    </message>
    <message>
        <source>Sticky dead zone(%)</source>
        <translation>粘滞死区(%)</translation>
    </message>
    <message>
        <source>Virtual detents: primary axis</source>
        <translation>虚拟卡位：主轴</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Low / High</source>
        <translation>低 / 高</translation>
    </message>
    <message>
        <source>Virtual detents: secondary axis</source>
        <translation>虚拟卡位：副轴</translation>
    </message>
    <message>
        <source>Axes ZOOM</source>
        <translation>轴 ZOOM</translation>
    </message>
    <message>
        <source>Action button</source>
        <translation>动作按键</translation>
    </message>
    <message>
        <source>Coefficient of division</source>
        <translation>除数系数</translation>
    </message>
    <message>
        <source>Axes TRIM</source>
        <translation>轴 TRIM</translation>
    </message>
    <message>
        <source>Reset axes setup</source>
        <translation>重置轴设置</translation>
    </message>
    <message>
        <source>AXES SENSIVITY CURVES</source>
        <translation>轴灵敏度曲线</translation>
    </message>
    <message>
        <source>CALIBRATE AXES</source>
        <translation>校准轴</translation>
    </message>
</context>
<context>
    <name>TFormBTN</name>
    <message>
        <source>BUTTONS</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Hardware input setup</source>
        <translation>硬件输入设置</translation>
    </message>
    <message>
        <source>Buttons matrix, pins rows:</source>
        <translation>按键矩阵，行引脚：</translation>
    </message>
    <message>
        <source>Buttons matrix, pins columns:</source>
        <translation>按键矩阵，列引脚：</translation>
    </message>
    <message>
        <source>Buttons direct pins input:</source>
        <translation>按键直连引脚输入：</translation>
    </message>
    <message>
        <source>Sticks (Shift registers):</source>
        <translation>摇杆（移位寄存器）：</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>Check errors</source>
        <translation>检查错误</translation>
    </message>
    <message>
        <source>Add-on boards wizard</source>
        <translation>扩展板向导</translation>
    </message>
    <message>
        <source>Buttons modification</source>
        <translation>按键修改</translation>
    </message>
    <message>
        <source>SHIFT Setup</source>
        <translation>SHIFT 设置</translation>
    </message>
    <message>
        <source>Buttons as SHIFT mode:</source>
        <translation>作为 SHIFT 模式的按键：</translation>
    </message>
    <message>
        <source>S%1</source>
        <translation>S%1</translation>
    </message>
    <message>
        <source>POV Setup</source>
        <translation>POV 设置</translation>
    </message>
    <message>
        <source>POV 1:</source>
        <translation>POV 1:</translation>
    </message>
    <message>
        <source>POV 2:</source>
        <translation>POV 2:</translation>
    </message>
    <message>
        <source>Delay timers</source>
        <translation>延时计时器</translation>
    </message>
    <message>
        <source>Encoders delay timer:</source>
        <translation>编码器延时：</translation>
    </message>
    <message>
        <source>Buttons/Turbo delay timer:</source>
        <translation>按键/连发延时：</translation>
    </message>
    <message>
        <source>Click delay timer:</source>
        <translation>点击延时：</translation>
    </message>
    <message>
        <source>TOGGLES Decoding</source>
        <translation>拨动开关解码</translation>
    </message>
    <message>
        <source>Detect toggle middle position (virtual button)</source>
        <translation>检测拨动开关中间位置（虚拟按键）</translation>
    </message>
    <message>
        <source>ENCODERS Decoding</source>
        <translation>编码器解码</translation>
    </message>
    <message>
        <source>ALPS Decoding</source>
        <translation>ALPS 解码</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Reset buttons logical setup</source>
        <translation>重置按键逻辑设置</translation>
    </message>
    <message>
        <source>Reset buttons physical setup</source>
        <translation>重置按键物理设置</translation>
    </message>
    <message>
        <source>Reset buttons stat</source>
        <translation>重置按键统计</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Logic</source>
        <translation>逻辑</translation>
    </message>
    <message>
        <source>Physical</source>
        <translation>物理</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Auto-bind pressed button</source>
        <translation>自动绑定按下的按键</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>SAVE AND NEXT</source>
        <translation>保存并下一个</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Physical buttons state (service numbering):</source>
        <translation>物理按键状态（维护编号）：</translation>
    </message>
    <message>
        <source>Port 8 cannot be stored in the device: choose 1 to 7.</source>
        <translation>端口 8 无法存入设备：请选择 1 到 7。</translation>
    </message>
</context>
<context>
    <name>TFormCLBR</name>
    <message>
        <source>AXES CALIBRATION</source>
        <translation>轴校准</translation>
    </message>
    <message>
        <source>Axes calibration</source>
        <translation>轴校准</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Axes calibration instructions</source>
        <translation>轴校准说明</translation>
    </message>
    <message>
        <source>1. Slowly move all axes to their minimum and maximum positions.</source>
        <translation>1. 缓慢地将所有轴移动到最小和最大位置。</translation>
    </message>
    <message>
        <source>2. Return all axes to their center/neutral position.</source>
        <translation>2. 将所有轴回到中心/中立位置。</translation>
    </message>
    <message>
        <source>3. Click “Save Calibration” to add the new calibration data to the profile.</source>
        <translation>3. 点击“Save Calibration”，将新的校准数据加入配置文件。</translation>
    </message>
    <message>
        <source>4. Save the profile to the KXR device by clicking “Save KXR Device” on the top bar.</source>
        <translation>4. 点击顶部栏的“Save KXR Device”，将配置文件保存到 KXR 设备。</translation>
    </message>
    <message>
        <source>If there are any problems, click “Reset Calibration” and run through the calibration steps again.</source>
        <translation>如有问题，请点击“Reset Calibration”并重新执行校准步骤。</translation>
    </message>
    <message>
        <source>Restart calibration</source>
        <translation>重新开始校准</translation>
    </message>
    <message>
        <source>Save calibration  to profile</source>
        <translation>将校准  保存到配置文件</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ENABLE</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>电路板</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>可视化</translation>
    </message>
    <message>
        <source>Grip sensors</source>
        <translation>手柄传感器</translation>
    </message>
    <message>
        <source>Grip/Board port</source>
        <translation>手柄/电路板端口</translation>
    </message>
    <message>
        <source>Hall%1</source>
        <translation>霍尔%1</translation>
    </message>
    <message>
        <source>Set hall %1</source>
        <translation>设置霍尔 %1</translation>
    </message>
    <message>
        <source>RGB %1</source>
        <translation>RGB %1</translation>
    </message>
    <message>
        <source>Set RGB%1</source>
        <translation>设置 RGB%1</translation>
    </message>
    <message>
        <source>Orin grip trigger calibration #1</source>
        <translation>Orin 手柄扳机校准 #1</translation>
    </message>
    <message>
        <source>H.BEGIN</source>
        <translation>H.BEGIN</translation>
    </message>
    <message>
        <source>H.POS 1</source>
        <translation>H.POS 1</translation>
    </message>
    <message>
        <source>H.POS 2</source>
        <translation>H.POS 2</translation>
    </message>
    <message>
        <source>H.POS 3</source>
        <translation>H.POS 3</translation>
    </message>
    <message>
        <source>H.END</source>
        <translation>H.END</translation>
    </message>
    <message>
        <source>Orin grip trigger calibration #2</source>
        <translation>Orin 手柄扳机校准 #2</translation>
    </message>
    <message>
        <source>T.POS 1</source>
        <translation>T.POS 1</translation>
    </message>
    <message>
        <source>T.POS 2</source>
        <translation>T.POS 2</translation>
    </message>
    <message>
        <source>T.POS 3</source>
        <translation>T.POS 3</translation>
    </message>
    <message>
        <source>Throttle trigger calibration</source>
        <translation>油门扳机校准</translation>
    </message>
    <message>
        <source>T.POS LEFT</source>
        <translation>T.POS LEFT</translation>
    </message>
    <message>
        <source>T.POS RIGHT</source>
        <translation>T.POS RIGHT</translation>
    </message>
    <message>
        <source>ERROR. No ORIN/Axis#2 axis configured.</source>
        <translation>错误。未配置 ORIN/Axis#2 轴。</translation>
    </message>
</context>
<context>
    <name>TFormCURV</name>
    <message>
        <source>AXES SENSIVITY CURVES</source>
        <translation>轴灵敏度曲线</translation>
    </message>
    <message>
        <source>Curve Set</source>
        <translation>曲线组</translation>
    </message>
    <message>
        <source>Drag a point to change the curve</source>
        <translation>拖动点以修改曲线</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>增加</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>减少</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>End</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Throttle double axes linearity</source>
        <translation>油门双轴线性</translation>
    </message>
    <message>
        <source>Enable Linearity calculation</source>
        <translation>启用线性计算</translation>
    </message>
    <message>
        <source>Source axis</source>
        <translation>源轴</translation>
    </message>
    <message>
        <source>Corrected axis</source>
        <translation>校正轴</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>Reset Linearity set</source>
        <translation>重置线性组</translation>
    </message>
    <message>
        <source>Apply Linearity set</source>
        <translation>应用线性组</translation>
    </message>
    <message>
        <source>Curve Set #%1</source>
        <translation>曲线组 #%1</translation>
    </message>
    <message>
        <source>Throttle Linearity calculation</source>
        <translation>油门线性计算</translation>
    </message>
    <message>
        <source>Clear curves setup</source>
        <translation>清除曲线设置</translation>
    </message>
    <message>
        <source>BACK TO AXES SETUP</source>
        <translation>返回轴设置</translation>
    </message>
</context>
<context>
    <name>TFormFMW</name>
    <message>
        <source>FIRMWARE</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Controller firmware update</source>
        <translation>控制器固件更新</translation>
    </message>
    <message>
        <source>Open firmware update mode</source>
        <translation>进入固件更新模式</translation>
    </message>
    <message>
        <source>Start firmware update</source>
        <translation>开始固件更新</translation>
    </message>
    <message>
        <source>Close firmware update mode</source>
        <translation>退出固件更新模式</translation>
    </message>
    <message>
        <source>Reset device profile (go to factory default settings)</source>
        <translation>重置设备配置文件（恢复出厂默认设置）</translation>
    </message>
    <message>
        <source>Start auto firmware update</source>
        <translation>开始自动固件更新</translation>
    </message>
    <message>
        <source>Firmware file</source>
        <translation>固件文件</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>KXR Firmware files</source>
        <translation>KXR 固件文件</translation>
    </message>
    <message>
        <source>KELDAR Controller Firmware (HEXC) (*.hexc)</source>
        <translation>KELDAR 控制器固件 (HEXC) (*.hexc)</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>将日志保存到文件</translation>
    </message>
    <message>
        <source>Firmware identity</source>
        <translation>固件标识</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>RESET FID</source>
        <translation>重置 FID</translation>
    </message>
    <message>
        <source>READ FID</source>
        <translation>读取 FID</translation>
    </message>
    <message>
        <source>WRITE FID</source>
        <translation>写入 FID</translation>
    </message>
    <message>
        <source>HWID</source>
        <translation>HWID</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>The log could not be saved: %1</source>
        <translation>无法保存日志：%1</translation>
    </message>
    <message>
        <source>Warning, another device is already connected with the Bootloader mode.</source>
        <translation>警告，另一台设备已在引导程序模式下连接。</translation>
    </message>
    <message>
        <source>A controller is waiting in firmware update mode: its last firmware update did not finish.</source>
        <translation>有控制器正在固件更新模式下等待：其上次固件更新未完成。</translation>
    </message>
    <message>
        <source>To finish it, press &quot;Start auto firmware update&quot; (debug view: &quot;Start firmware update&quot;, then &quot;Close firmware update mode&quot;) with the firmware file %1.</source>
        <translation>要完成更新，请使用固件文件 %1 点击“开始自动固件更新”（调试视图：先点击“开始固件更新”，再点击“退出固件更新模式”）。</translation>
    </message>
</context>
<context>
    <name>TFormHELP</name>
    <message>
        <source>PROFILE</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>IMPORT PROFILE FROM FILE</source>
        <translation>从文件导入配置</translation>
    </message>
    <message>
        <source>EXPORT PROFILE TO FILE</source>
        <translation>导出配置到文件</translation>
    </message>
    <message>
        <source>RESET PROFILE</source>
        <translation>重置配置文件</translation>
    </message>
    <message>
        <source>Profile wizard</source>
        <translation>配置向导</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>底座</translation>
    </message>
    <message>
        <source>Grip or modification</source>
        <translation>手柄或改型</translation>
    </message>
    <message>
        <source>Slave panel</source>
        <translation>从属面板</translation>
    </message>
    <message>
        <source>Device side</source>
        <translation>设备侧</translation>
    </message>
    <message>
        <source>LEFT</source>
        <translation>左</translation>
    </message>
    <message>
        <source>RIGHT</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Split by 32 buttons</source>
        <translation>按 32 键拆分</translation>
    </message>
    <message>
        <source>No twist grip (locked twist)</source>
        <translation>无扭转手柄（扭转锁定）</translation>
    </message>
    <message>
        <source>CREATE PROFILE</source>
        <translation>创建配置文件</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>USB device</source>
        <translation>USB 设备</translation>
    </message>
    <message>
        <source>USB Name</source>
        <translation>USB 名称</translation>
    </message>
    <message>
        <source>USB Vendor ID</source>
        <translation>USB Vendor ID</translation>
    </message>
    <message>
        <source>USB Product ID</source>
        <translation>USB Product ID</translation>
    </message>
    <message>
        <source>Boot delay</source>
        <translation>启动延时</translation>
    </message>
    <message>
        <source>Device mode</source>
        <translation>设备模式</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>Low voltage control</source>
        <translation>低电压控制</translation>
    </message>
    <message>
        <source>USB Suspend (sleep when no USB)</source>
        <translation>USB 挂起（无 USB 时休眠）</translation>
    </message>
    <message>
        <source>Reset Windows Name/Calibration</source>
        <translation>重置 Windows 名称/校准</translation>
    </message>
    <message>
        <source>This system keeps no game controller name or calibration for the device, so there is nothing to reset. Unplug and plug in the device after its identity changed.</source>
        <translation>本系统不为该设备保存游戏控制器名称或校准，因此无需重置。设备标识更改后，请拔下并重新插入设备。</translation>
    </message>
    <message>
        <source>Stop USB reports</source>
        <translation>停止 USB 报告</translation>
    </message>
    <message>
        <source>Sleep timer</source>
        <translation>休眠计时器</translation>
    </message>
    <message>
        <source>Zero USB reports (Session reset)</source>
        <translation>清零 USB 报告（会话重置）</translation>
    </message>
    <message>
        <source>Action button</source>
        <translation>动作按键</translation>
    </message>
    <message>
        <source>Device PCB</source>
        <translation>设备 PCB</translation>
    </message>
    <message>
        <source>Set PCB</source>
        <translation>设置 PCB</translation>
    </message>
    <message>
        <source>MAKE EEPROM</source>
        <translation>生成 EEPROM</translation>
    </message>
    <message>
        <source>AUX Test</source>
        <translation>AUX 测试</translation>
    </message>
    <message>
        <source>Universal XML exchange(*.xml)</source>
        <translation>通用 XML 交换格式(*.xml)</translation>
    </message>
    <message>
        <source>KXR binary config(*.bin)</source>
        <translation>KXR 二进制配置(*.bin)</translation>
    </message>
    <message>
        <source>KXR EEPROM Structure(*.hexe)</source>
        <translation>KXR EEPROM 结构(*.hexe)</translation>
    </message>
    <message>
        <source>Error </source>
        <translation>错误 </translation>
    </message>
    <message>
        <source>Apply the profile to the device?</source>
        <translation>将配置文件应用到设备？</translation>
    </message>
    <message>
        <source>Start batch update </source>
        <translation>开始批量更新 </translation>
    </message>
    <message>
        <source>Stop batch update </source>
        <translation>停止批量更新 </translation>
    </message>
    <message>
        <source>Select folder where to place files</source>
        <translation>选择存放文件的文件夹</translation>
    </message>
    <message>
        <source>Create EEPROM Profiles</source>
        <translation>创建 EEPROM 配置文件</translation>
    </message>
    <message>
        <source>Create EEPROM Profiles [%1]</source>
        <translation>创建 EEPROM 配置文件 [%1]</translation>
    </message>
    <message>
        <source>%1: no files were made for this entry.</source>
        <translation>%1：未为此条目生成文件。</translation>
    </message>
    <message>
        <source>FOLDER OF PROFILE BACKUPS</source>
        <translation>配置文件备份文件夹</translation>
    </message>
    <message>
        <source>HISTORY</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>The profiles this controller had: compare and restore</source>
        <translation>此控制器曾有的配置文件：比较和恢复</translation>
    </message>
</context>
<context>
    <name>TFormJoyTest</name>
    <message>
        <source>System joystick test</source>
        <translation>系统摇杆测试</translation>
    </message>
    <message>
        <source>REFRESH</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>This is a virtual controller: the operating system has no input device for it, so there is nothing to test here. Plug in a KXR controller to see what games see.</source>
        <translation>这是虚拟控制器：操作系统中没有对应的输入设备，因此这里没有可测试的内容。请插入 KXR 控制器，查看游戏所看到的内容。</translation>
    </message>
    <message>
        <source>After SAVE KXR DEVICE the controller restarts under the VID and PID of its profile; press REFRESH once it is back.</source>
        <translation>执行“写入 KXR 设备”后，控制器会以其配置文件的 VID 和 PID 重新启动；恢复后请点击“刷新”。</translation>
    </message>
    <message>
        <source>%1 (%2): %3 axes, %4 buttons, as games see them.</source>
        <translation>%1 (%2)：%3 个轴，%4 个按钮，即游戏所看到的。</translation>
    </message>
    <message>
        <source>The controller is gone (unplugged or restarting). Press REFRESH once it is back.</source>
        <translation>控制器已断开（已拔出或正在重启）。恢复后请点击“刷新”。</translation>
    </message>
</context>
<context>
    <name>TFormLITE</name>
    <message>
        <source>AXES (SIMPLIFIED VIEW)</source>
        <translation>轴（简化视图）</translation>
    </message>
    <message>
        <source>Axis name</source>
        <translation>轴名称</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>信号</translation>
    </message>
    <message>
        <source>Deadzone Limits (%):</source>
        <translation>死区界限 (%)：</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>End</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Dynamical Deadband (%)</source>
        <translation>动态死区 (%)</translation>
    </message>
    <message>
        <source>Axis %1</source>
        <translation>轴 %1</translation>
    </message>
    <message>
        <source>NOTHING TO SETUP, PLEASE CREATE PROFILE OR LOAD DEVICE</source>
        <translation>没有可设置的内容，请创建配置文件或读取设备</translation>
    </message>
    <message>
        <source>CALIBRATE AXES</source>
        <translation>校准轴</translation>
    </message>
    <message>
        <source>GUI</source>
        <translation>GUI</translation>
    </message>
</context>
<context>
    <name>TFormMSG</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>No controller connected.
Plug in a KXR controller or pick one from the device list.</source>
        <translation>未连接控制器。
请插入 KXR 控制器或从设备列表中选择。</translation>
    </message>
    <message>
        <source>The profile has changes that are not on the device.</source>
        <translation>配置文件中有尚未写入设备的更改。</translation>
    </message>
    <message>
        <source>Save to the device</source>
        <translation>保存到设备</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>The profile has changes that are not saved.</source>
        <translation>配置文件有未保存的更改。</translation>
    </message>
    <message>
        <source>Save to file…</source>
        <translation>保存到文件…</translation>
    </message>
    <message>
        <source>restore the backup %1</source>
        <translation>恢复备份 %1</translation>
    </message>
    <message>
        <source>Error </source>
        <translation>错误 </translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP: settings: %1</source>
        <translation>KXR_JOY_SETUP：设置：%1</translation>
    </message>
</context>
<context>
    <name>TFormOUT</name>
    <message>
        <source>LEDS</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>On-board RGB LED</source>
        <translation>板载 RGB LED</translation>
    </message>
    <message>
        <source>SET ALL (on board)</source>
        <translation>全部设置（板载）</translation>
    </message>
    <message>
        <source>Add-boards(Stick/Panel) RGB LED:</source>
        <translation>扩展板（摇杆/面板）RGB LED：</translation>
    </message>
    <message>
        <source>SET ALL (slave)</source>
        <translation>全部设置（从属）</translation>
    </message>
    <message>
        <source>Extra grip port and colors</source>
        <translation>附加手柄端口和颜色</translation>
    </message>
    <message>
        <source>SET ALL (extra)</source>
        <translation>全部设置（附加）</translation>
    </message>
    <message>
        <source>Simple LED&apos;s indication:</source>
        <translation>简单 LED 指示：</translation>
    </message>
    <message>
        <source>LED Control:</source>
        <translation>LED 控制：</translation>
    </message>
    <message>
        <source>Grips</source>
        <translation>手柄</translation>
    </message>
    <message>
        <source>On-board</source>
        <translation>板载</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>从属</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>附加</translation>
    </message>
    <message>
        <source>Set LED</source>
        <translation>设置 LED</translation>
    </message>
    <message>
        <source>Set LED to default colors</source>
        <translation>将 LED 设为默认颜色</translation>
    </message>
</context>
<context>
    <name>TFormRGB</name>
    <message>
        <source>custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>RED</source>
        <translation>红</translation>
    </message>
    <message>
        <source>GREEN</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>BLUE</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>60%</source>
        <translation>60%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>正常</translation>
    </message>
</context>
<context>
    <name>TFormSTS</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TFormSplash</name>
    <message>
        <source>KXR JOY SETUP</source>
        <translation>KXR JOY SETUP</translation>
    </message>
    <message>
        <source>Configuration tool for KXR controllers</source>
        <translation>KXR 控制器配置工具</translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message>
        <source>Error </source>
        <translation>错误 </translation>
    </message>
    <message>
        <source>The profile was saved to the device, but its backup copy could not be written:<byte value="xd"/>
%1</source>
        <translation>配置文件已保存到设备，但无法写入其备份副本：<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source><byte value="xd"/>
The device now holds a partly written profile. The previous profile was kept.</source>
        <translation><byte value="xd"/>
设备中现在是部分写入的配置文件。之前的配置文件已保留。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Write the previous profile back to the device?</source>
        <translation><byte value="xd"/>
将之前的配置文件写回设备？</translation>
    </message>
    <message>
        <source>name %1 → %2</source>
        <translation>名称 %1 → %2</translation>
    </message>
    <message>
        <source>VID %1 → %2</source>
        <translation>VID %1 → %2</translation>
    </message>
    <message>
        <source>PID %1 → %2</source>
        <translation>PID %1 → %2</translation>
    </message>
    <message>
        <source>Write the profile to the device?</source>
        <translation>将配置文件写入设备？</translation>
    </message>
    <message>
        <source>This write changes the controller&apos;s USB identity (%1). The controller will come back under another id, and games lose their bindings for it. Write anyway?</source>
        <translation>此次写入会更改控制器的 USB 标识 (%1)。控制器将以另一个标识出现，游戏会丢失其按键绑定。仍要写入吗？</translation>
    </message>
    <message>
        <source>Nothing changes on the device.</source>
        <translation>设备上没有任何更改。</translation>
    </message>
    <message>
        <source>The profile on the device was not read: all of it is written.</source>
        <translation>未读取设备上的配置文件：将全部写入。</translation>
    </message>
    <message>
        <source>The editors hold no profile of this controller: none was read, or the read failed.<byte value="xd"/>
Writing now replaces the controller&apos;s profile with an empty one.</source>
        <translation>编辑器中没有此控制器的配置文件：尚未读取，或读取失败。<byte value="xd"/>
现在写入会用空配置文件替换控制器的配置文件。</translation>
    </message>
    <message>
        <source>Do not write</source>
        <translation>不写入</translation>
    </message>
    <message>
        <source>Write the empty profile</source>
        <translation>写入空配置文件</translation>
    </message>
</context>
<context>
    <name>application</name>
    <message>
        <source>Can&apos;t load the simulation %1: %2</source>
        <translation>无法加载模拟 %1：%2</translation>
    </message>
    <message>
        <source>Can&apos;t record the device traffic: %1</source>
        <translation>无法记录设备通信：%1</translation>
    </message>
</context>
<context>
    <name>kxr</name>
    <message>
        <source>Please close program &apos;KXR Link Tool&apos;.</source>
        <translation>请关闭程序 &apos;KXR Link Tool&apos;。</translation>
    </message>
    <message>
        <source>Please close program &apos;KXR Shift Tool&apos;.</source>
        <translation>请关闭程序 &apos;KXR Shift Tool&apos;。</translation>
    </message>
    <message>
        <source>The program already running.</source>
        <translation>程序已在运行。</translation>
    </message>
    <message>
        <source> (local ini file)</source>
        <translation> （本地 ini 文件）</translation>
    </message>
    <message>
        <source> (read-only local ini file)</source>
        <translation> （只读本地 ini 文件）</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Value(%)</source>
        <translation>值(%)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>信号源</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Inversion</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>相对</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Link error</source>
        <translation>连接错误</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Curve type</source>
        <translation>曲线类型</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Trim</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Axis to Button</source>
        <translation>轴转按键</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>硬件</translation>
    </message>
    <message>
        <source>Logic (%)</source>
        <translation>逻辑 (%)</translation>
    </message>
    <message>
        <source>Logic</source>
        <translation>逻辑</translation>
    </message>
    <message>
        <source>Physical</source>
        <translation>物理</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>绝对</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>相加</translation>
    </message>
    <message>
        <source>Subtraction</source>
        <translation>相减</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>模拟</translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation>虚拟</translation>
    </message>
    <message>
        <source>Base position</source>
        <translation>基准位置</translation>
    </message>
    <message>
        <source>Both detents</source>
        <translation>两个卡位</translation>
    </message>
    <message>
        <source>One detent</source>
        <translation>一个卡位</translation>
    </message>
    <message>
        <source>With center</source>
        <translation>有中心</translation>
    </message>
    <message>
        <source>No center</source>
        <translation>无中心</translation>
    </message>
    <message>
        <source>Curve set #1</source>
        <translation>曲线组 #1</translation>
    </message>
    <message>
        <source>Curve set #2</source>
        <translation>曲线组 #2</translation>
    </message>
    <message>
        <source>Curve set #3</source>
        <translation>曲线组 #3</translation>
    </message>
    <message>
        <source>Linearity set</source>
        <translation>线性组</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>拨轮</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>滑块</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>开关</translation>
    </message>
    <message>
        <source>Symmetrical</source>
        <translation>对称</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>Encoder(Buffer)</source>
        <translation>编码器(缓冲)</translation>
    </message>
    <message>
        <source>No Delay</source>
        <translation>无延时</translation>
    </message>
    <message>
        <source>Short click</source>
        <translation>短按</translation>
    </message>
    <message>
        <source>Long click</source>
        <translation>长按</translation>
    </message>
    <message>
        <source>Press and hold</source>
        <translation>按住</translation>
    </message>
    <message>
        <source>Soft.Toggle</source>
        <translation>软切换</translation>
    </message>
    <message>
        <source>Toggle ON</source>
        <translation>切换 开</translation>
    </message>
    <message>
        <source>Toggle OFF</source>
        <translation>切换 关</translation>
    </message>
    <message>
        <source>HOLD ON</source>
        <translation>保持 开</translation>
    </message>
    <message>
        <source>HOLD OFF</source>
        <translation>保持 关</translation>
    </message>
    <message>
        <source>Relative (slow)</source>
        <translation>相对（慢）</translation>
    </message>
    <message>
        <source>Relative (normal)</source>
        <translation>相对（正常）</translation>
    </message>
    <message>
        <source>Relative (fast)</source>
        <translation>相对（快）</translation>
    </message>
    <message>
        <source>USB Joystick</source>
        <translation>USB 操纵杆</translation>
    </message>
    <message>
        <source>OUT Slave</source>
        <translation>OUT Slave</translation>
    </message>
    <message>
        <source>LEFT</source>
        <translation>左</translation>
    </message>
    <message>
        <source>RIGHT</source>
        <translation>右</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>未使用</translation>
    </message>
    <message>
        <source>nothing chosen</source>
        <translation>未选择</translation>
    </message>
    <message>
        <source>-NO PANEL-</source>
        <translation>-无面板-</translation>
    </message>
    <message>
        <source>-SELECT BASE-</source>
        <translation>-选择底座-</translation>
    </message>
    <message>
        <source>-SELECT GRIP OR MODIFICATION-</source>
        <translation>-选择手柄或改型-</translation>
    </message>
    <message>
        <source>96 ms (default)</source>
        <translation>96 ms（默认）</translation>
    </message>
    <message>
        <source>100 ms (default)</source>
        <translation>100 ms（默认）</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 秒</translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation>4 秒</translation>
    </message>
    <message>
        <source>8 sec</source>
        <translation>8 秒</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>Detent #1</source>
        <translation>卡位 #1</translation>
    </message>
    <message>
        <source>Detent #2</source>
        <translation>卡位 #2</translation>
    </message>
    <message>
        <source>Restart calibration</source>
        <translation>重新开始校准</translation>
    </message>
    <message>
        <source>Save calibration  to profile</source>
        <translation>将校准  保存到配置文件</translation>
    </message>
    <message>
        <source>Apply Linearity set</source>
        <translation>应用线性组</translation>
    </message>
    <message>
        <source>CALIBRATE AXES</source>
        <translation>校准轴</translation>
    </message>
    <message>
        <source>nothing to set up</source>
        <translation>没有可设置的内容</translation>
    </message>
    <message>
        <source>Physical buttons map:</source>
        <translation>物理按键映射：</translation>
    </message>
    <message>
        <source>Choose a port from 1 to 7.</source>
        <translation>请选择 1 到 7 的端口。</translation>
    </message>
    <message>
        <source>Set LED</source>
        <translation>设置 LED</translation>
    </message>
    <message>
        <source>Slave device Port and Colors</source>
        <translation>从属设备端口和颜色</translation>
    </message>
    <message>
        <source>LED Disabled/Click to select</source>
        <translation>LED 已禁用/点击选择</translation>
    </message>
    <message>
        <source>[ALL] All RGB LEDs</source>
        <translation>[ALL] 全部 RGB LED</translation>
    </message>
    <message>
        <source>[ONB] All On-board</source>
        <translation>[ONB] 全部板载</translation>
    </message>
    <message>
        <source>[SLV] All Slave</source>
        <translation>[SLV] 全部从属</translation>
    </message>
    <message>
        <source>[EXT] All ExGrp</source>
        <translation>[EXT] 全部附加手柄</translation>
    </message>
    <message>
        <source>[GRP] All Grips</source>
        <translation>[GRP] 全部手柄</translation>
    </message>
    <message>
        <source>Brightness 30%</source>
        <translation>亮度 30%</translation>
    </message>
    <message>
        <source>Brightness 60%</source>
        <translation>亮度 60%</translation>
    </message>
    <message>
        <source>Brightness 100%</source>
        <translation>亮度 100%</translation>
    </message>
    <message>
        <source>black</source>
        <translation>黑</translation>
    </message>
    <message>
        <source>red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>cyan</source>
        <translation>青</translation>
    </message>
    <message>
        <source>magenta</source>
        <translation>品红</translation>
    </message>
    <message>
        <source>white</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>LEDs</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>无法读取文件</translation>
    </message>
    <message>
        <source>not a profile file: use .xml or .bin</source>
        <translation>不是配置文件：请使用 .xml 或 .bin</translation>
    </message>
    <message>
        <source>not a profile file: use .xml, .bin or .hexe</source>
        <translation>不是配置文件：请使用 .xml、.bin 或 .hexe</translation>
    </message>
    <message>
        <source>.hexe files are written only; read the .xml or .bin the image came from</source>
        <translation>.hexe 文件只能写出；请读取生成该映像的 .xml 或 .bin</translation>
    </message>
    <message>
        <source>reading a .bin profile needs the record conversions, which this build lacks</source>
        <translation>读取 .bin 配置文件需要记录转换，而此版本不包含该功能</translation>
    </message>
    <message>
        <source>the hints are not valid UTF-8</source>
        <translation>提示不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>ERROR, Bootloader file have mismatch chip type.</source>
        <translation>错误，引导程序文件的芯片类型不匹配。</translation>
    </message>
    <message>
        <source>Load KXR device setup</source>
        <translation>读取 KXR 设备设置</translation>
    </message>
    <message>
        <source>Load KXR device calibration</source>
        <translation>读取 KXR 设备校准</translation>
    </message>
    <message>
        <source>Save KXR device setup</source>
        <translation>保存 KXR 设备设置</translation>
    </message>
    <message>
        <source>Save KXR device calibration</source>
        <translation>保存 KXR 设备校准</translation>
    </message>
    <message>
        <source>Check EEPROM</source>
        <translation>检查 EEPROM</translation>
    </message>
    <message>
        <source>Device without profile, nothing to load.</source>
        <translation>设备中没有配置文件，无可读取内容。</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Error. USB device lost</source>
        <translation>错误。USB 设备已丢失</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f01].</source>
        <translation>错误。设备 PCB[f01]。</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f02].</source>
        <translation>错误。设备 PCB[f02]。</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f04].</source>
        <translation>错误。设备 PCB[f04]。</translation>
    </message>
    <message>
        <source>No bootloader device detected.</source>
        <translation>未检测到引导程序设备。</translation>
    </message>
    <message>
        <source>No file bootloader.</source>
        <translation>没有引导程序文件。</translation>
    </message>
    <message>
        <source>Error SetOutputReport()</source>
        <translation>错误 SetOutputReport()</translation>
    </message>
    <message>
        <source>Start firmware update procedure.</source>
        <translation>开始固件更新过程。</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Firmware update procedure finished. (please close bootloader mode)</source>
        <translation>固件更新过程已完成。（请退出引导程序模式）</translation>
    </message>
    <message>
        <source>Set device to factory default settings</source>
        <translation>将设备恢复为出厂默认设置</translation>
    </message>
    <message>
        <source>Firmware file refused: it holds no firmware pages. Nothing was sent to the device.</source>
        <translation>固件文件被拒绝：其中没有固件页。未向设备发送任何内容。</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f03].</source>
        <translation>错误。设备 PCB[f03]。</translation>
    </message>
    <message>
        <source>Warning, the firmware update will be processed out automatically in 7 steps.<byte value="xd"/>
Your current axis and button settings profile and calibration will be reset <byte value="xd"/>
and replaced by the factory profile.</source>
        <translation>警告，固件更新将分 7 步自动完成。<byte value="xd"/>
您当前的轴和按钮设置配置文件及校准将被重置，<byte value="xd"/>
并替换为出厂配置文件。</translation>
    </message>
    <message>
        <source>Starting auto firmware update</source>
        <translation>正在启动自动固件更新</translation>
    </message>
    <message>
        <source>Batch update</source>
        <translation>批量更新</translation>
    </message>
    <message>
        <source>[Step 1/7] Waiting for Bootloader (if it freeze try select joystick device form USB list)</source>
        <translation>[步骤 1/7] 等待引导程序（如卡住，请尝试从 USB 列表中选择摇杆设备）</translation>
    </message>
    <message>
        <source>[Step 1/7] Bootloader OK</source>
        <translation>[步骤 1/7] 引导程序正常</translation>
    </message>
    <message>
        <source>[Step 2/7] Firmware file checking (if it freeze cancel process and select firmware file)</source>
        <translation>[步骤 2/7] 检查固件文件（如卡住，请取消并选择固件文件）</translation>
    </message>
    <message>
        <source>[Step 2/7] Firmware file OK</source>
        <translation>[步骤 2/7] 固件文件正常</translation>
    </message>
    <message>
        <source>[Step 3/7] Update started</source>
        <translation>[步骤 3/7] 更新已开始</translation>
    </message>
    <message>
        <source>[Step 4/7] Updating...</source>
        <translation>[步骤 4/7] 正在更新...</translation>
    </message>
    <message>
        <source>[Step 5/7] Waiting for device (if it freeze try select joystick device form USB list)</source>
        <translation>[步骤 5/7] 等待设备（如卡住，请尝试从 USB 列表中选择摇杆设备）</translation>
    </message>
    <message>
        <source>[Step 6/7] Restore current profile</source>
        <translation>[步骤 6/7] 恢复当前配置文件</translation>
    </message>
    <message>
        <source>[Step 7/7] Waiting for device (if it freeze try select joystick device form USB list)</source>
        <translation>[步骤 7/7] 等待设备（如卡住，请尝试从 USB 列表中选择摇杆设备）</translation>
    </message>
    <message>
        <source>Auto firmware update - done.</source>
        <translation>自动固件更新 - 完成。</translation>
    </message>
    <message>
        <source>Please go to PROFILE, Select Base and Grip and make profile.</source>
        <translation>请前往“配置文件”页面，选择底座和手柄并创建配置文件。</translation>
    </message>
    <message>
        <source>Update finished. Profile restored. Please recalibrate the device.</source>
        <translation>更新完成。配置文件已恢复。请重新校准设备。</translation>
    </message>
    <message>
        <source>[Step 1/9] Waiting for Bootloader</source>
        <translation>[步骤 1/9] 等待引导程序</translation>
    </message>
    <message>
        <source>[Step 2/9] Firmware file checking</source>
        <translation>[步骤 2/9] 检查固件文件</translation>
    </message>
    <message>
        <source>[Step 3/9] Update started</source>
        <translation>[步骤 3/9] 更新已开始</translation>
    </message>
    <message>
        <source>[Step 4/9] Updating...</source>
        <translation>[步骤 4/9] 正在更新...</translation>
    </message>
    <message>
        <source>[Step 5/9] Waiting for device</source>
        <translation>[步骤 5/9] 等待设备</translation>
    </message>
    <message>
        <source>[Step 6/9] Reset PCB version</source>
        <translation>[步骤 6/9] 重置 PCB 版本</translation>
    </message>
    <message>
        <source>[Step 7/9] Waiting for device</source>
        <translation>[步骤 7/9] 等待设备</translation>
    </message>
    <message>
        <source>[Step 8/9] Reset profile</source>
        <translation>[步骤 8/9] 重置配置文件</translation>
    </message>
    <message>
        <source>[Step 9/9] Waiting for device</source>
        <translation>[步骤 9/9] 等待设备</translation>
    </message>
    <message>
        <source>[1/9] Bootloader CHK</source>
        <translation>[1/9] 检查引导程序</translation>
    </message>
    <message>
        <source>[1/9] Bootloader OK</source>
        <translation>[1/9] 引导程序正常</translation>
    </message>
    <message>
        <source>[2/9] Firmware file CHK</source>
        <translation>[2/9] 检查固件文件</translation>
    </message>
    <message>
        <source>[2/9] Firmware file OK</source>
        <translation>[2/9] 固件文件正常</translation>
    </message>
    <message>
        <source>[3/9] Update start</source>
        <translation>[3/9] 开始更新</translation>
    </message>
    <message>
        <source>[4/9] Updating...</source>
        <translation>[4/9] 正在更新...</translation>
    </message>
    <message>
        <source>[5/9] Device CHK</source>
        <translation>[5/9] 检查设备</translation>
    </message>
    <message>
        <source>[5/9] Device OK</source>
        <translation>[5/9] 设备正常</translation>
    </message>
    <message>
        <source>[6/9] Set PCB</source>
        <translation>[6/9] 设置 PCB</translation>
    </message>
    <message>
        <source>[7/9] Device CHK</source>
        <translation>[7/9] 检查设备</translation>
    </message>
    <message>
        <source>[7/9] Device OK</source>
        <translation>[7/9] 设备正常</translation>
    </message>
    <message>
        <source>[8/9] Set profile</source>
        <translation>[8/9] 设置配置文件</translation>
    </message>
    <message>
        <source>[9/9] Device CHK</source>
        <translation>[9/9] 检查设备</translation>
    </message>
    <message>
        <source>[9/9] FINISHED</source>
        <translation>[9/9] 已完成</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>无设备</translation>
    </message>
    <message>
        <source>ERROR, Bootloader not detected or wrong type version</source>
        <translation>错误，未检测到引导程序或类型版本错误</translation>
    </message>
    <message>
        <source>ERROR, Bootloader not detected or wrong sub version</source>
        <translation>错误，未检测到引导程序或子版本错误</translation>
    </message>
    <message>
        <source>Firmware updated successfully</source>
        <translation>固件更新成功</translation>
    </message>
    <message>
        <source>Firmware updated with errors.</source>
        <translation>固件已更新，但有错误。</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f05].</source>
        <translation>错误。设备 PCB[f05]。</translation>
    </message>
    <message>
        <source>ERROR. Select Base.</source>
        <translation>错误。请选择底座。</translation>
    </message>
    <message>
        <source>ERROR. Select Grip or modification.</source>
        <translation>错误。请选择手柄或改型。</translation>
    </message>
    <message>
        <source>File not exists</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>EEPROM node not exists</source>
        <translation>EEPROM 节点不存在</translation>
    </message>
    <message>
        <source>Help file not exists</source>
        <translation>帮助文件不存在</translation>
    </message>
    <message>
        <source>HELP node not exists</source>
        <translation>HELP 节点不存在</translation>
    </message>
    <message>
        <source>[Step 2/3] Save profile to device</source>
        <translation>[步骤 2/3] 将配置文件保存到设备</translation>
    </message>
    <message>
        <source>[Step 3/3] Waiting for device</source>
        <translation>[步骤 3/3] 等待设备</translation>
    </message>
    <message>
        <source>Load profile from device</source>
        <translation>从设备读取配置文件</translation>
    </message>
    <message>
        <source>Auto firmware update - failed. The controller&apos;s profile was left as it was.</source>
        <translation>自动固件更新 - 失败。控制器的配置文件保持不变。</translation>
    </message>
    <message>
        <source>Update finished, but the profile was not restored. Please go to PROFILE and make it.</source>
        <translation>更新完成，但配置文件未恢复。请转到 PROFILE 创建配置文件。</translation>
    </message>
    <message>
        <source>[4/9] Update FAILED</source>
        <translation>[4/9] 更新失败</translation>
    </message>
    <message>
        <source>[6/9] Set PCB FAILED</source>
        <translation>[6/9] 设置 PCB 失败</translation>
    </message>
    <message>
        <source>[8/9] Set profile FAILED</source>
        <translation>[8/9] 写入配置文件失败</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f06].</source>
        <translation>错误。设备 PCB[f06]。</translation>
    </message>
    <message>
        <source>Auto firmware update - failed. The controller&apos;s profile was cleared and has been written back as it was.</source>
        <translation>自动固件更新 - 失败。控制器的配置文件已被清除，并已按原样写回。</translation>
    </message>
    <message>
        <source>Auto firmware update - failed. The controller&apos;s profile was cleared; make it again on PROFILE or restore a backup.</source>
        <translation>自动固件更新 - 失败。控制器的配置文件已被清除；请在 PROFILE 页重新创建或恢复备份。</translation>
    </message>
    <message>
        <source>%1 Connected to device [%2/%3/%4]</source>
        <translation>%1 已连接设备 [%2/%3/%4]</translation>
    </message>
    <message>
        <source>KXR Configuration Tool</source>
        <translation>KXR 配置工具</translation>
    </message>
    <message>
        <source>Reading setup EEPROM [%1/%2]</source>
        <translation>读取设置 EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Reading calibration EEPROM [%1/%2]</source>
        <translation>读取校准 EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Writing setup EEPROM / Verify EEPROM [%1/%2]</source>
        <translation>写入设置 EEPROM / 校验 EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Writing calibration EEPROM / Verify EEPROM [%1/%2]</source>
        <translation>写入校准 EEPROM / 校验 EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Clear EEPROM [%1/%2]</source>
        <translation>清除 EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Write page ok [%1/%2]</source>
        <translation>页面写入成功 [%1/%2]</translation>
    </message>
    <message>
        <source>Error file bootloader [page #%1].</source>
        <translation>引导程序文件错误 [第 %1 页]。</translation>
    </message>
    <message>
        <source>[%1-%2] Buttons matrix</source>
        <translation>[%1-%2] 按键矩阵</translation>
    </message>
    <message>
        <source>[%1-%2] Buttons direct</source>
        <translation>[%1-%2] 直连按键</translation>
    </message>
    <message>
        <source>[%1-%2] Shift register (Port %3, Btn.Bytes %4)</source>
        <translation>[%1-%2] 移位寄存器（端口 %3，按键字节 %4）</translation>
    </message>
    <message>
        <source>[%1] Toggle middle #%2</source>
        <translation>[%1] 拨动开关中位 #%2</translation>
    </message>
    <message>
        <source>Slave device Port and Colors (not used)</source>
        <translation>从属设备端口和颜色（未使用）</translation>
    </message>
    <message>
        <source>[G%1] not used</source>
        <translation>[G%1] 未使用</translation>
    </message>
</context>
<context>
    <name>kxr::tool</name>
    <message>
        <source>The udev rule is installed. Unplug the controller and plug it in again.</source>
        <translation>udev 规则已安装。请拔下控制器并重新插入。</translation>
    </message>
    <message>
        <source>The access was not fixed: %1 did not succeed (%2).</source>
        <translation>访问权限未修复：%1 未成功（%2）。</translation>
    </message>
    <message>
        <source>The udev rule %1 is not installed with the program; install it as packaging/udev/README.md says.</source>
        <translation>udev 规则 %1 未随程序安装；请按 packaging/udev/README.md 中的说明安装。</translation>
    </message>
    <message>
        <source>There is no pkexec here to ask for the administrator&apos;s password. Run these commands in a terminal, then unplug the controller and plug it in again:</source>
        <translation>此处没有 pkexec 来请求管理员密码。请在终端中运行以下命令，然后拔下控制器并重新插入：</translation>
    </message>
    <message>
        <source>To give you access to the controllers, these commands run as administrator; you will be asked for the password:</source>
        <translation>为了让您访问控制器，以下命令将以管理员身份运行；系统会要求您输入密码：</translation>
    </message>
    <message>
        <source>The udev rule is already installed (%1); nothing needs to be written. Unplug the controller and plug it in again. If it still has no access, log out and in again: the rule opens the controllers to the session at the machine&apos;s seat.</source>
        <translation>udev 规则已安装（%1），无需写入任何内容。请拔下控制器后重新插入。如果仍然无法访问，请注销后重新登录：该规则只向本机座位上的会话开放控制器。</translation>
    </message>
    <message>
        <source>The udev rule is already installed (%1); nothing needs to be written. But this session has no seat (a remote or nested session), and the rule opens the controllers only to the session at the machine itself: start the tool there.</source>
        <translation>udev 规则已安装（%1），无需写入任何内容。但此会话没有座位（远程或嵌套会话），而该规则只向本机上的会话开放控制器：请在那里启动本程序。</translation>
    </message>
</context>
<context>
    <name>kxr::tool::PkexecRunner</name>
    <message>
        <source>it stopped</source>
        <translation>它被中止</translation>
    </message>
    <message>
        <source>the administrator&apos;s password was not given</source>
        <translation>未提供管理员密码</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>退出状态 %1</translation>
    </message>
    <message>
        <source>pkexec could not be started</source>
        <translation>无法启动 pkexec</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>KXR_JOY_SETUP needs a desktop session: no display found.</source>
        <translation>KXR_JOY_SETUP 需要桌面会话：未找到显示器。</translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP: %1 (see --help)</source>
        <translation>KXR_JOY_SETUP：%1（参见 --help）</translation>
    </message>
    <message>
        <source>Usage: KXR_JOY_SETUP [VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]] [AUTOKILL] [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]
  VID, PID     the controller: 4 hex digits each, or ANY
  IMPORT       write the profile file (.xml or .bin) to the controller
  EXPORT       save the controller&apos;s profile to the file (.xml or .bin)
  BATCH        import the file and start the EEPROM batch update
  file         an absolute path; the extension decides the format
  AUTOCLOSE    close when done: errors go to stderr, exit status 0 done, 1 failed, 2 refused;
               without a display it runs on the offscreen platform
  AUTOKILL     close running copies of the tool first
  --simulate   run on a virtual controller (FILE: a scenario, which may keep the
               controller&apos;s memory in an image file between runs; a FILE ending in
               .capture plays that capture back)
  --capture    record every transfer with the devices in FILE, for a bug report
  --capture-anonymous  mask serial numbers and the identity block in it
  --trace      write the trace lines on stderr
  --version    print the version and exit</source>
        <translation>用法：KXR_JOY_SETUP [VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]] [AUTOKILL] [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]
  VID, PID     控制器：各为 4 位十六进制数，或 ANY
  IMPORT       将配置文件（.xml 或 .bin）写入控制器
  EXPORT       将控制器的配置文件保存到文件（.xml 或 .bin）
  BATCH        导入文件并启动 EEPROM 批量更新
  file         绝对路径；由扩展名决定格式
  AUTOCLOSE    完成后关闭：错误输出到 stderr，退出状态 0 完成、1 失败、2 拒绝；
               没有显示器时在 offscreen 平台上运行
  AUTOKILL     先关闭正在运行的本工具副本
  --simulate   在虚拟控制器上运行（FILE：场景文件，可在多次运行之间把
               控制器内存保存在镜像文件中；以 .capture 结尾的 FILE
               将回放该记录）
  --capture    将与设备的每次通信记录到 FILE，用于错误报告
  --capture-anonymous  在记录中隐藏序列号和身份块
  --trace      将跟踪信息输出到 stderr
  --version    打印版本并退出</translation>
    </message>
</context>
<context>
    <name>theme</name>
    <message>
        <source>KXR</source>
        <translation>KXR</translation>
    </message>
    <message>
        <source>JOY SETUP</source>
        <translation>JOY SETUP</translation>
    </message>
</context>
<context>
    <name>window_utilities</name>
    <message>
        <source>%1 is not installed: %2 is missing.</source>
        <translation>%1 未安装：缺少 %2。</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>无法启动 %1：%2</translation>
    </message>
    <message>
        <source>Can&apos;t open the help: %1</source>
        <translation>无法打开帮助：%1</translation>
    </message>
    <message>
        <source>KXR JOY TESTER</source>
        <translation>KXR JOY TESTER</translation>
    </message>
    <message>
        <source>Direct Input Viewer</source>
        <translation>Direct Input Viewer</translation>
    </message>
    <message>
        <source>Select folder where to place files</source>
        <translation>选择存放文件的文件夹</translation>
    </message>
    <message>
        <source>Can&apos;t write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>错误 %1</translation>
    </message>
</context>
</TS>
