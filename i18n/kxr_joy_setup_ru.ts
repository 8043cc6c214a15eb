<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AxisEditorPanel</name>
    <message>
        <source>Joystick logical (output)</source>
        <translation>Логическая ось джойстика (выход)</translation>
    </message>
    <message>
        <source>Axis Name</source>
        <translation>Имя оси</translation>
    </message>
    <message>
        <source>Output value</source>
        <translation>Выходное значение</translation>
    </message>
    <message>
        <source>Output %</source>
        <translation>Выход %</translation>
    </message>
    <message>
        <source>Axis source (input)</source>
        <translation>Источник оси (вход)</translation>
    </message>
    <message>
        <source>Inversion</source>
        <translation>Инверсия</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Main port</source>
        <translation>Основной порт</translation>
    </message>
    <message>
        <source>Sub.Port</source>
        <translation>Подпорт</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Sensor input</source>
        <translation>Вход датчика</translation>
    </message>
    <message>
        <source>Link errors</source>
        <translation>Ошибки связи</translation>
    </message>
    <message>
        <source>Axis math: Calibration/Deadzone/Curve</source>
        <translation>Обработка оси: калибровка/мёртвая зона/кривая</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Deadzone %</source>
        <translation>Мёртвая зона %</translation>
    </message>
    <message>
        <source>Detent #2</source>
        <translation>Фиксатор №2</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Центр</translation>
    </message>
    <message>
        <source>Axis end</source>
        <translation>Конец оси</translation>
    </message>
    <message>
        <source>Axis begin</source>
        <translation>Начало оси</translation>
    </message>
    <message>
        <source>Dynamical Deadband</source>
        <translation>Динамическая мёртвая зона</translation>
    </message>
    <message>
        <source>Sensitivity curve</source>
        <translation>Кривая чувствительности</translation>
    </message>
    <message>
        <source>Axis to button</source>
        <translation>Ось в кнопку</translation>
    </message>
    <message>
        <source>Button to axis</source>
        <translation>Кнопка в ось</translation>
    </message>
    <message>
        <source>Button UP</source>
        <translation>Кнопка ВВЕРХ</translation>
    </message>
    <message>
        <source>Button DOWN</source>
        <translation>Кнопка ВНИЗ</translation>
    </message>
    <message>
        <source>Button RESET</source>
        <translation>Кнопка СБРОС</translation>
    </message>
    <message>
        <source>Step value</source>
        <translation>Шаг</translation>
    </message>
    <message>
        <source>Reset value</source>
        <translation>Значение сброса</translation>
    </message>
    <message>
        <source>Special functions</source>
        <translation>Особые функции</translation>
    </message>
    <message>
        <source>Function &quot;ZOOM&quot;</source>
        <translation>Функция &quot;ZOOM&quot;</translation>
    </message>
    <message>
        <source>Function &quot;TRIM&quot;</source>
        <translation>Функция &quot;TRIM&quot;</translation>
    </message>
    <message>
        <source>Center mode</source>
        <translation>Режим центра</translation>
    </message>
    <message>
        <source>Shift mode</source>
        <translation>Режим Shift</translation>
    </message>
    <message>
        <source>Mixer mode</source>
        <translation>Режим микшера</translation>
    </message>
    <message>
        <source>Begin value</source>
        <translation>Начальное значение</translation>
    </message>
    <message>
        <source>Proportion(%)</source>
        <translation>Пропорция(%)</translation>
    </message>
    <message>
        <source>Result axis</source>
        <translation>Итоговая ось</translation>
    </message>
    <message>
        <source>AXIS VISUALISATION</source>
        <translation>ВИЗУАЛИЗАЦИЯ ОСИ</translation>
    </message>
    <message>
        <source>Clear axis setup</source>
        <translation>Очистить настройку оси</translation>
    </message>
    <message>
        <source>SAVE AND NEXT</source>
        <translation>СОХРАНИТЬ И ДАЛЕЕ</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>СОХРАНИТЬ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>LOGICAL SETUP ERROR</source>
        <translation>ОШИБКА ЛОГИЧЕСКОЙ НАСТРОЙКИ</translation>
    </message>
</context>
<context>
    <name>AxisPreview</name>
    <message>
        <source>Axis logical (output)</source>
        <translation>Логическая ось (выход)</translation>
    </message>
    <message>
        <source>Axis source (input)</source>
        <translation>Источник оси (вход)</translation>
    </message>
</context>
<context>
    <name>BackupHistoryPanel</name>
    <message>
        <source>Backups in</source>
        <translation>Резервные копии в</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>Выбрать папку…</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Back to the profile</source>
        <translation>Назад к профилю</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>VID:PID</source>
        <translation>VID:PID</translation>
    </message>
    <message>
        <source>Written by</source>
        <translation>Записано</translation>
    </message>
    <message>
        <source>Changes since the one before</source>
        <translation>Изменения с предыдущей</translation>
    </message>
    <message>
        <source>Restore into the editors</source>
        <translation>Восстановить в редакторы</translation>
    </message>
    <message>
        <source>Loads this backup as one edit you can undo; SAVE KXR DEVICE then writes it</source>
        <translation>Загружает эту копию одной правкой, которую можно отменить; затем её записывает ЗАПИСЬ KXR</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>ЗАПИСЬ</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>восстановление</translation>
    </message>
    <message>
        <source>firmware update</source>
        <translation>обновление прошивки</translation>
    </message>
    <message>
        <source>command line</source>
        <translation>командная строка</translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>повреждена: %1</translation>
    </message>
    <message>
        <source>first backup</source>
        <translation>первая копия</translation>
    </message>
    <message>
        <source>no changes</source>
        <translation>без изменений</translation>
    </message>
    <message>
        <source>1 change: %1</source>
        <translation>1 изменение: %1</translation>
    </message>
    <message>
        <source>%1 changes: %2</source>
        <translation>Изменений: %1 — %2</translation>
    </message>
    <message>
        <source>(no controller connected: choose a folder)</source>
        <translation>(контроллер не подключён: выберите папку)</translation>
    </message>
    <message>
        <source>The folder cannot be read: %1</source>
        <translation>Папку не удаётся прочитать: %1</translation>
    </message>
    <message>
        <source>No backups in this folder yet.</source>
        <translation>В этой папке пока нет резервных копий.</translation>
    </message>
    <message>
        <source>This backup cannot be read: %1</source>
        <translation>Эту копию не удаётся прочитать: %1</translation>
    </message>
    <message>
        <source>The editors hold this profile.</source>
        <translation>В редакторах этот профиль.</translation>
    </message>
    <message>
        <source>Restoring this backup changes these values in the editors (%1):</source>
        <translation>Восстановление этой копии меняет в редакторах эти значения (%1):</translation>
    </message>
    <message>
        <source>before first write</source>
        <translation>до первой записи</translation>
    </message>
</context>
<context>
    <name>CommandLineRun</name>
    <message>
        <source>Import profile from file</source>
        <translation>Импорт профиля из файла</translation>
    </message>
    <message>
        <source>Export profile to file</source>
        <translation>Экспорт профиля в файл</translation>
    </message>
    <message>
        <source>Batch update</source>
        <translation>Пакетное обновление</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Командная строка</translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP, Command line: %1 failed. FILE[%2]</source>
        <translation>KXR_JOY_SETUP, командная строка: ошибка %1. FILE[%2]</translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP, Command line: %1 failed: %2. FILE[%3]</source>
        <translation>KXR_JOY_SETUP, командная строка: ошибка %1: %2. FILE[%3]</translation>
    </message>
    <message>
        <source>Error </source>
        <translation>Ошибка </translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP, Command line: %1 failed: the program was closed before the run was done. FILE[%2]</source>
        <translation>KXR_JOY_SETUP, командная строка: %1 не выполнено: программа была закрыта до завершения. FILE[%2]</translation>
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
        <translation>Джойстик</translation>
    </message>
    <message>
        <source>Bootloader</source>
        <translation>Загрузчик</translation>
    </message>
    <message>
        <source>GUI</source>
        <translation>GUI</translation>
    </message>
    <message>
        <source>RSTART</source>
        <translation>ПЕРЕЗАПУСК</translation>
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
        <translation>Нет прав на открытие %1. Кнопка «Дать доступ» (под списком устройств) установит правило udev; затем переподключите контроллер.</translation>
    </message>
    <message>
        <source>Sorry, you do not have permission.</source>
        <translation>Извините, у вас нет прав.</translation>
    </message>
    <message>
        <source>Check ok, no errors.</source>
        <translation>Проверка пройдена, ошибок нет.</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>an edit</source>
        <translation>правка</translation>
    </message>
    <message>
        <source> (and %1 more)</source>
        <translation> (и ещё %1)</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Нечего отменять</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Отменить: %1</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Нечего повторять</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>Повторить: %1</translation>
    </message>
</context>
<context>
    <name>FirmwareRunPanel</name>
    <message>
        <source>Auto firmware update:</source>
        <translation>Автообновление прошивки:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>UPDATE NEXT DEVICE</source>
        <translation>ОБНОВИТЬ СЛЕДУЮЩЕЕ УСТРОЙСТВО</translation>
    </message>
</context>
<context>
    <name>GripUpdatePanel</name>
    <message>
        <source>Grip firmware update</source>
        <translation>Обновление прошивки рукоятки</translation>
    </message>
    <message>
        <source>Grip/Board port</source>
        <translation>Порт рукоятки/платы</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>KXR Firmware files</source>
        <translation>Файлы прошивки KXR</translation>
    </message>
    <message>
        <source>KELDAR Grip Firmware (HEXB) (*.hexb)</source>
        <translation>Прошивка рукоятки KELDAR (HEXB) (*.hexb)</translation>
    </message>
    <message>
        <source>Cmd 01 VERSION</source>
        <translation>Ком. 01 VERSION</translation>
    </message>
    <message>
        <source>Cmd 02 CalcCRC</source>
        <translation>Ком. 02 CalcCRC</translation>
    </message>
    <message>
        <source>Cmd 03 ClrFlash</source>
        <translation>Ком. 03 ClrFlash</translation>
    </message>
    <message>
        <source>Cmd 04 SetADR</source>
        <translation>Ком. 04 SetADR</translation>
    </message>
    <message>
        <source>Cmd 05 SetPag1</source>
        <translation>Ком. 05 SetPag1</translation>
    </message>
    <message>
        <source>Cmd 06 SetPag2</source>
        <translation>Ком. 06 SetPag2</translation>
    </message>
    <message>
        <source>Cmd 07 WritePag</source>
        <translation>Ком. 07 WritePag</translation>
    </message>
    <message>
        <source>Cmd 08 RST</source>
        <translation>Ком. 08 RST</translation>
    </message>
    <message>
        <source>JUMP TO BOOTLOADER</source>
        <translation>ПЕРЕЙТИ В ЗАГРУЗЧИК</translation>
    </message>
    <message>
        <source>EXIT FROM BOOTLOADER</source>
        <translation>ВЫЙТИ ИЗ ЗАГРУЗЧИКА</translation>
    </message>
    <message>
        <source>JOYSTICK STOP</source>
        <translation>ОСТАНОВИТЬ ДЖОЙСТИК</translation>
    </message>
    <message>
        <source>JOYSTICK START</source>
        <translation>ЗАПУСТИТЬ ДЖОЙСТИК</translation>
    </message>
    <message>
        <source>UPDATE GRIP FIRMWARE</source>
        <translation>ОБНОВИТЬ ПРОШИВКУ РУКОЯТКИ</translation>
    </message>
    <message>
        <source>Boot</source>
        <translation>Загр.</translation>
    </message>
    <message>
        <source>Ver</source>
        <translation>Вер.</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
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
        <translation>Мастер плат расширения</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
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
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Debug [24+4+ID+LED]</source>
        <translation>Отладка [24+4+ID+LED]</translation>
    </message>
    <message>
        <source>Byte 1 (btn):</source>
        <translation>Байт 1 (btn):</translation>
    </message>
    <message>
        <source>Byte 2 (btn):</source>
        <translation>Байт 2 (btn):</translation>
    </message>
    <message>
        <source>Byte 3 (btn):</source>
        <translation>Байт 3 (btn):</translation>
    </message>
    <message>
        <source>Byte 4 (axs):</source>
        <translation>Байт 4 (axs):</translation>
    </message>
    <message>
        <source>Byte 5 (axs):</source>
        <translation>Байт 5 (axs):</translation>
    </message>
    <message>
        <source>Byte 6 (axs):</source>
        <translation>Байт 6 (axs):</translation>
    </message>
    <message>
        <source>Byte 7 (axs):</source>
        <translation>Байт 7 (axs):</translation>
    </message>
    <message>
        <source>Byte 8 (ID):</source>
        <translation>Байт 8 (ID):</translation>
    </message>
    <message>
        <source>Byte 9 (LED):</source>
        <translation>Байт 9 (LED):</translation>
    </message>
    <message>
        <source>Set LED</source>
        <translation>Задать LED</translation>
    </message>
    <message>
        <source>RED</source>
        <translation>КРАСНЫЙ</translation>
    </message>
    <message>
        <source>GREEN</source>
        <translation>ЗЕЛЁНЫЙ</translation>
    </message>
    <message>
        <source>BLUE</source>
        <translation>СИНИЙ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>MainHeader</name>
    <message>
        <source>Device name</source>
        <translation>Имя устройства</translation>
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
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>USB Connection</source>
        <translation>USB-подключение</translation>
    </message>
    <message>
        <source>Fix access</source>
        <translation>Дать доступ</translation>
    </message>
    <message>
        <source>Install the udev rule that lets you open the controllers</source>
        <translation>Установить правило udev, которое открывает вам доступ к контроллерам</translation>
    </message>
    <message>
        <source>UNDO</source>
        <translation>ОТМЕНИТЬ</translation>
    </message>
    <message>
        <source>REDO</source>
        <translation>ПОВТОРИТЬ</translation>
    </message>
    <message>
        <source>LOAD KXR DEVICE</source>
        <translation>ЧТЕНИЕ KXR</translation>
    </message>
    <message>
        <source>SAVE KXR DEVICE</source>
        <translation>ЗАПИСЬ KXR</translation>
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
        <translation>Помощь</translation>
    </message>
    <message>
        <source>HINTS</source>
        <translation>Советы</translation>
    </message>
    <message>
        <source>HINTS OFF</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>DEBUG</source>
        <translation>ОТЛАДКА</translation>
    </message>
    <message>
        <source>SHOT</source>
        <translation>СНИМОК</translation>
    </message>
    <message>
        <source>%1 (no access)</source>
        <translation>%1 (нет доступа)</translation>
    </message>
    <message>
        <source>You may not open this controller yet: use Fix access.</source>
        <translation>У вас пока нет доступа к этому контроллеру: нажмите «Дать доступ».</translation>
    </message>
</context>
<context>
    <name>MainPages</name>
    <message>
        <source>AXIS TAB:</source>
        <translation>ОСИ:</translation>
    </message>
    <message>
        <source>BUTTONS</source>
        <translation>КНОПКИ</translation>
    </message>
    <message>
        <source>LEDS</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>PROFILE</source>
        <translation>ПРОФИЛЬ</translation>
    </message>
    <message>
        <source>FIRMWARE</source>
        <translation>ПРОШИВКА</translation>
    </message>
</context>
<context>
    <name>OptionsPanel</name>
    <message>
        <source>Application options (Show/Hide CTRL+F12)</source>
        <translation>Настройки программы (показать/скрыть CTRL+F12)</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Интерфейс</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Show GUI DEBUG information</source>
        <translation>Показывать отладочные данные интерфейса</translation>
    </message>
    <message>
        <source>Show Developer information (SetPCB)</source>
        <translation>Показывать данные разработчика (SetPCB)</translation>
    </message>
    <message>
        <source>Calculate ALPS decoding online</source>
        <translation>Вычислять декодирование ALPS на лету</translation>
    </message>
    <message>
        <source>Auto-bind pressed button</source>
        <translation>Автопривязка нажатой кнопки</translation>
    </message>
    <message>
        <source>Show USB DEBUG information</source>
        <translation>Показывать отладочные данные USB</translation>
    </message>
    <message>
        <source>USB List Filter (show only VID3344)</source>
        <translation>Фильтр списка USB (только VID3344)</translation>
    </message>
    <message>
        <source>USB HID Device detection </source>
        <translation>Обнаружение USB HID устройств </translation>
    </message>
    <message>
        <source>USB DBT Device detection </source>
        <translation>Обнаружение USB DBT устройств </translation>
    </message>
    <message>
        <source>Reload profile from device on connect or restart </source>
        <translation>Загружать профиль из устройства при подключении или перезапуске </translation>
    </message>
    <message>
        <source>Backup profile changes</source>
        <translation>Резервировать изменения профиля</translation>
    </message>
    <message>
        <source>Save profile after calibration complete</source>
        <translation>Сохранять профиль после калибровки</translation>
    </message>
    <message>
        <source>Clear profile on firmware update</source>
        <translation>Очищать профиль при обновлении прошивки</translation>
    </message>
    <message>
        <source>Reset Windows ID and Calibration </source>
        <translation>Сбрасывать ID и калибровку Windows </translation>
    </message>
    <message>
        <source>Confirm device writes</source>
        <translation>Подтверждать запись в устройство</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Firmware file</source>
        <translation>Файл прошивки</translation>
    </message>
    <message>
        <source>Grip port</source>
        <translation>Порт рукоятки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Settings file</source>
        <translation>Файл настроек</translation>
    </message>
    <message>
        <source>Open INI files location folder</source>
        <translation>Открыть папку INI-файлов</translation>
    </message>
    <message>
        <source>Controller memory</source>
        <translation>Память контроллера</translation>
    </message>
    <message>
        <source>The test clears the whole memory of the controller. Restore the PCB version and the profile afterwards. Hold Ctrl while pressing the button.</source>
        <translation>Тест стирает всю память контроллера. После него восстановите версию платы (PCB) и профиль. Нажимайте кнопку, удерживая Ctrl.</translation>
    </message>
    <message>
        <source>CHECK EEPROM</source>
        <translation>ПРОВЕРКА EEPROM</translation>
    </message>
    <message>
        <source>Load options</source>
        <translation>Загрузить настройки</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Сохранить настройки</translation>
    </message>
    <message>
        <source>Save hints</source>
        <translation>Сохранить подсказки</translation>
    </message>
    <message>
        <source>Load hints</source>
        <translation>Загрузить подсказки</translation>
    </message>
    <message>
        <source>Bug report</source>
        <translation>Отчёт об ошибке</translation>
    </message>
    <message>
        <source>Mask serial numbers and the identity block</source>
        <translation>Скрыть серийные номера и блок идентификации</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Record device traffic for a bug report</source>
        <translation>Записать обмен с устройством для отчёта об ошибке</translation>
    </message>
    <message>
        <source>How many backups each controller keeps; the oldest go on each save</source>
        <translation>Сколько копий хранится для каждого контроллера; самые старые удаляются при каждой записи</translation>
    </message>
    <message>
        <source>Keep all backups</source>
        <translation>Хранить все копии</translation>
    </message>
    <message>
        <source>Keep the last %1 backups</source>
        <translation>Хранить последние копии: %1</translation>
    </message>
    <message>
        <source>Can&apos;t record the device traffic: %1</source>
        <translation>Не удаётся записать обмен с устройством: %1</translation>
    </message>
</context>
<context>
    <name>PageImage</name>
    <message>
        <source>This page holds changes that are not saved</source>
        <translation>На этой странице есть несохранённые изменения</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Insert</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Переместить вверх</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Переместить вниз</translation>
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
        <translation>Питание</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>Время работы</translation>
    </message>
    <message>
        <source>Lifetime</source>
        <translation>Общее время</translation>
    </message>
    <message>
        <source>System joystick test</source>
        <translation>Системная проверка джойстика</translation>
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
        <translation>ОСИ</translation>
    </message>
    <message>
        <source>Axis to button (customizable ranges)</source>
        <translation>Ось в кнопку (настраиваемые диапазоны)</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Ось</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Range from</source>
        <translation>Диапазон от</translation>
    </message>
    <message>
        <source>Range to</source>
        <translation>Диапазон до</translation>
    </message>
    <message>
        <source>Throttle double axes functions</source>
        <translation>Функции сдвоенных осей РУД</translation>
    </message>
    <message>
        <source>Primary axis</source>
        <translation>Основная ось</translation>
    </message>
    <message>
        <source>Secondary axis</source>
        <translation>Вторая ось</translation>
    </message>
    <message>
        <source>Axes lock</source>
        <translation>Блокировка осей</translation>
    </message>
    <message>
        <source>Action button / mode</source>
        <translation>Кнопка / режим</translation>
    </message>
    <message>
        <source>Sticky dead zone(%)</source>
        <translation>Липкая зона (%)</translation>
    </message>
    <message>
        <source>Virtual detents: primary axis</source>
        <translation>Виртуальные фиксаторы: основная ось</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Low / High</source>
        <translation>Нижн. / Верхн.</translation>
    </message>
    <message>
        <source>Virtual detents: secondary axis</source>
        <translation>Виртуальные фиксаторы: вторая ось</translation>
    </message>
    <message>
        <source>Axes ZOOM</source>
        <translation>ZOOM осей</translation>
    </message>
    <message>
        <source>Action button</source>
        <translation>Кнопка действия</translation>
    </message>
    <message>
        <source>Coefficient of division</source>
        <translation>Коэффициент деления</translation>
    </message>
    <message>
        <source>Axes TRIM</source>
        <translation>TRIM осей</translation>
    </message>
    <message>
        <source>Reset axes setup</source>
        <translation>Сбросить настройку осей</translation>
    </message>
    <message>
        <source>AXES SENSIVITY CURVES</source>
        <translation>КРИВЫЕ ЧУВСТВИТЕЛЬНОСТИ</translation>
    </message>
    <message>
        <source>CALIBRATE AXES</source>
        <translation>КАЛИБРОВКА ОСЕЙ</translation>
    </message>
</context>
<context>
    <name>TFormBTN</name>
    <message>
        <source>BUTTONS</source>
        <translation>КНОПКИ</translation>
    </message>
    <message>
        <source>Hardware input setup</source>
        <translation>Настройка аппаратных входов</translation>
    </message>
    <message>
        <source>Buttons matrix, pins rows:</source>
        <translation>Матрица кнопок, выводы строк:</translation>
    </message>
    <message>
        <source>Buttons matrix, pins columns:</source>
        <translation>Матрица кнопок, выводы столбцов:</translation>
    </message>
    <message>
        <source>Buttons direct pins input:</source>
        <translation>Кнопки на прямых входах:</translation>
    </message>
    <message>
        <source>Sticks (Shift registers):</source>
        <translation>Ручки (сдвиговые регистры):</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Байты</translation>
    </message>
    <message>
        <source>Check errors</source>
        <translation>Проверить ошибки</translation>
    </message>
    <message>
        <source>Add-on boards wizard</source>
        <translation>Мастер плат расширения</translation>
    </message>
    <message>
        <source>Buttons modification</source>
        <translation>Модификация кнопок</translation>
    </message>
    <message>
        <source>SHIFT Setup</source>
        <translation>Настройка SHIFT</translation>
    </message>
    <message>
        <source>Buttons as SHIFT mode:</source>
        <translation>Кнопки режима SHIFT:</translation>
    </message>
    <message>
        <source>S%1</source>
        <translation>S%1</translation>
    </message>
    <message>
        <source>POV Setup</source>
        <translation>Настройка POV</translation>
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
        <translation>Таймеры задержки</translation>
    </message>
    <message>
        <source>Encoders delay timer:</source>
        <translation>Задержка энкодеров:</translation>
    </message>
    <message>
        <source>Buttons/Turbo delay timer:</source>
        <translation>Задержка кнопок/турбо:</translation>
    </message>
    <message>
        <source>Click delay timer:</source>
        <translation>Задержка клика:</translation>
    </message>
    <message>
        <source>TOGGLES Decoding</source>
        <translation>Декодирование ТУМБЛЕРОВ</translation>
    </message>
    <message>
        <source>Detect toggle middle position (virtual button)</source>
        <translation>Определять среднее положение тумблера (виртуальная кнопка)</translation>
    </message>
    <message>
        <source>ENCODERS Decoding</source>
        <translation>Декодирование ЭНКОДЕРОВ</translation>
    </message>
    <message>
        <source>ALPS Decoding</source>
        <translation>Декодирование ALPS</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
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
        <translation>Сбросить логическую настройку кнопок</translation>
    </message>
    <message>
        <source>Reset buttons physical setup</source>
        <translation>Сбросить физическую настройку кнопок</translation>
    </message>
    <message>
        <source>Reset buttons stat</source>
        <translation>Сбросить статистику кнопок</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Кнопка</translation>
    </message>
    <message>
        <source>Logic</source>
        <translation>Логика</translation>
    </message>
    <message>
        <source>Physical</source>
        <translation>Физ.</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>Auto-bind pressed button</source>
        <translation>Автопривязка нажатой кнопки</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>СОХРАНИТЬ</translation>
    </message>
    <message>
        <source>SAVE AND NEXT</source>
        <translation>СОХРАНИТЬ И ДАЛЕЕ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>ОЧИСТИТЬ</translation>
    </message>
    <message>
        <source>Physical buttons state (service numbering):</source>
        <translation>Состояние физических кнопок (служебная нумерация):</translation>
    </message>
    <message>
        <source>Port 8 cannot be stored in the device: choose 1 to 7.</source>
        <translation>Порт 8 нельзя сохранить в устройстве: выберите от 1 до 7.</translation>
    </message>
</context>
<context>
    <name>TFormCLBR</name>
    <message>
        <source>AXES CALIBRATION</source>
        <translation>КАЛИБРОВКА ОСЕЙ</translation>
    </message>
    <message>
        <source>Axes calibration</source>
        <translation>Калибровка осей</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>Axes calibration instructions</source>
        <translation>Порядок калибровки осей</translation>
    </message>
    <message>
        <source>1. Slowly move all axes to their minimum and maximum positions.</source>
        <translation>1. Медленно переместите все оси в крайние минимальное и максимальное положения.</translation>
    </message>
    <message>
        <source>2. Return all axes to their center/neutral position.</source>
        <translation>2. Верните все оси в центральное/нейтральное положение.</translation>
    </message>
    <message>
        <source>3. Click “Save Calibration” to add the new calibration data to the profile.</source>
        <translation>3. Нажмите «Save Calibration», чтобы добавить новые данные калибровки в профиль.</translation>
    </message>
    <message>
        <source>4. Save the profile to the KXR device by clicking “Save KXR Device” on the top bar.</source>
        <translation>4. Сохраните профиль в устройство KXR кнопкой «Save KXR Device» на верхней панели.</translation>
    </message>
    <message>
        <source>If there are any problems, click “Reset Calibration” and run through the calibration steps again.</source>
        <translation>При проблемах нажмите «Reset Calibration» и пройдите шаги калибровки заново.</translation>
    </message>
    <message>
        <source>Restart calibration</source>
        <translation>Начать калибровку заново</translation>
    </message>
    <message>
        <source>Save calibration  to profile</source>
        <translation>Сохранить калибровку  в профиль</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>ENABLE</source>
        <translation>ВКЛ.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Датчик</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Плата</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>Сырое значение</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>Визуализация</translation>
    </message>
    <message>
        <source>Grip sensors</source>
        <translation>Датчики рукоятки</translation>
    </message>
    <message>
        <source>Grip/Board port</source>
        <translation>Порт рукоятки/платы</translation>
    </message>
    <message>
        <source>Hall%1</source>
        <translation>Холл%1</translation>
    </message>
    <message>
        <source>Set hall %1</source>
        <translation>Задать холл %1</translation>
    </message>
    <message>
        <source>RGB %1</source>
        <translation>RGB %1</translation>
    </message>
    <message>
        <source>Set RGB%1</source>
        <translation>Задать RGB%1</translation>
    </message>
    <message>
        <source>Orin grip trigger calibration #1</source>
        <translation>Калибровка курка рукоятки Orin №1</translation>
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
        <translation>Калибровка курка рукоятки Orin №2</translation>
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
        <translation>Калибровка курка РУД</translation>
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
        <translation>ОШИБКА. Ось ORIN/Axis#2 не настроена.</translation>
    </message>
</context>
<context>
    <name>TFormCURV</name>
    <message>
        <source>AXES SENSIVITY CURVES</source>
        <translation>КРИВЫЕ ЧУВСТВИТЕЛЬНОСТИ</translation>
    </message>
    <message>
        <source>Curve Set</source>
        <translation>Набор кривых</translation>
    </message>
    <message>
        <source>Drag a point to change the curve</source>
        <translation>Перетащите точку, чтобы изменить кривую</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>Увеличение</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Уменьшение</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Центр</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Throttle double axes linearity</source>
        <translation>Линейность сдвоенных осей РУД</translation>
    </message>
    <message>
        <source>Enable Linearity calculation</source>
        <translation>Включить расчёт линейности</translation>
    </message>
    <message>
        <source>Source axis</source>
        <translation>Исходная ось</translation>
    </message>
    <message>
        <source>Corrected axis</source>
        <translation>Корректируемая ось</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Зона</translation>
    </message>
    <message>
        <source>Reset Linearity set</source>
        <translation>Сбросить набор линейности</translation>
    </message>
    <message>
        <source>Apply Linearity set</source>
        <translation>Применить набор линейности</translation>
    </message>
    <message>
        <source>Curve Set #%1</source>
        <translation>Набор кривых №%1</translation>
    </message>
    <message>
        <source>Throttle Linearity calculation</source>
        <translation>Расчёт линейности РУД</translation>
    </message>
    <message>
        <source>Clear curves setup</source>
        <translation>Очистить настройку кривых</translation>
    </message>
    <message>
        <source>BACK TO AXES SETUP</source>
        <translation>НАЗАД К НАСТРОЙКЕ ОСЕЙ</translation>
    </message>
</context>
<context>
    <name>TFormFMW</name>
    <message>
        <source>FIRMWARE</source>
        <translation>ПРОШИВКА</translation>
    </message>
    <message>
        <source>Controller firmware update</source>
        <translation>Обновление прошивки контроллера</translation>
    </message>
    <message>
        <source>Open firmware update mode</source>
        <translation>Включить режим обновления прошивки</translation>
    </message>
    <message>
        <source>Start firmware update</source>
        <translation>Начать обновление прошивки</translation>
    </message>
    <message>
        <source>Close firmware update mode</source>
        <translation>Выйти из режима обновления прошивки</translation>
    </message>
    <message>
        <source>Reset device profile (go to factory default settings)</source>
        <translation>Сбросить профиль устройства (к заводским настройкам)</translation>
    </message>
    <message>
        <source>Start auto firmware update</source>
        <translation>Запустить автообновление прошивки</translation>
    </message>
    <message>
        <source>Firmware file</source>
        <translation>Файл прошивки</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>KXR Firmware files</source>
        <translation>Файлы прошивки KXR</translation>
    </message>
    <message>
        <source>KELDAR Controller Firmware (HEXC) (*.hexc)</source>
        <translation>Прошивка контроллера KELDAR (HEXC) (*.hexc)</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Сохранить журнал в файл</translation>
    </message>
    <message>
        <source>Firmware identity</source>
        <translation>Идентификатор прошивки</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Блок</translation>
    </message>
    <message>
        <source>RESET FID</source>
        <translation>СБРОС FID</translation>
    </message>
    <message>
        <source>READ FID</source>
        <translation>ЧТЕНИЕ FID</translation>
    </message>
    <message>
        <source>WRITE FID</source>
        <translation>ЗАПИСЬ FID</translation>
    </message>
    <message>
        <source>HWID</source>
        <translation>HWID</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>The log could not be saved: %1</source>
        <translation>Не удалось сохранить журнал: %1</translation>
    </message>
    <message>
        <source>Warning, another device is already connected with the Bootloader mode.</source>
        <translation>Внимание, другое устройство уже подключено в режиме загрузчика.</translation>
    </message>
    <message>
        <source>A controller is waiting in firmware update mode: its last firmware update did not finish.</source>
        <translation>Контроллер ожидает в режиме обновления прошивки: его последнее обновление прошивки не завершилось.</translation>
    </message>
    <message>
        <source>To finish it, press &quot;Start auto firmware update&quot; (debug view: &quot;Start firmware update&quot;, then &quot;Close firmware update mode&quot;) with the firmware file %1.</source>
        <translation>Чтобы завершить его, нажмите «Запустить автообновление прошивки» (в отладочном виде: «Начать обновление прошивки», затем «Выйти из режима обновления прошивки») с файлом прошивки %1.</translation>
    </message>
</context>
<context>
    <name>TFormHELP</name>
    <message>
        <source>PROFILE</source>
        <translation>ПРОФИЛЬ</translation>
    </message>
    <message>
        <source>IMPORT PROFILE FROM FILE</source>
        <translation>ИМПОРТ ПРОФИЛЯ ИЗ ФАЙЛА</translation>
    </message>
    <message>
        <source>EXPORT PROFILE TO FILE</source>
        <translation>ЭКСПОРТ ПРОФИЛЯ В ФАЙЛ</translation>
    </message>
    <message>
        <source>RESET PROFILE</source>
        <translation>СБРОС ПРОФИЛЯ</translation>
    </message>
    <message>
        <source>Profile wizard</source>
        <translation>Мастер профиля</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Основание</translation>
    </message>
    <message>
        <source>Grip or modification</source>
        <translation>Рукоятка или модификация</translation>
    </message>
    <message>
        <source>Slave panel</source>
        <translation>Ведомая панель</translation>
    </message>
    <message>
        <source>Device side</source>
        <translation>Сторона устройства</translation>
    </message>
    <message>
        <source>LEFT</source>
        <translation>ЛЕВАЯ</translation>
    </message>
    <message>
        <source>RIGHT</source>
        <translation>ПРАВАЯ</translation>
    </message>
    <message>
        <source>Split by 32 buttons</source>
        <translation>Делить по 32 кнопки</translation>
    </message>
    <message>
        <source>No twist grip (locked twist)</source>
        <translation>Рукоятка без поворота (поворот заблокирован)</translation>
    </message>
    <message>
        <source>CREATE PROFILE</source>
        <translation>СОЗДАТЬ ПРОФИЛЬ</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>ЗАДАТЬ</translation>
    </message>
    <message>
        <source>USB device</source>
        <translation>USB-устройство</translation>
    </message>
    <message>
        <source>USB Name</source>
        <translation>Имя USB</translation>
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
        <translation>Задержка запуска</translation>
    </message>
    <message>
        <source>Device mode</source>
        <translation>Режим устройства</translation>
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
        <translation>Контроль низкого напряжения</translation>
    </message>
    <message>
        <source>USB Suspend (sleep when no USB)</source>
        <translation>USB Suspend (сон без USB)</translation>
    </message>
    <message>
        <source>Reset Windows Name/Calibration</source>
        <translation>Сбросить имя/калибровку Windows</translation>
    </message>
    <message>
        <source>This system keeps no game controller name or calibration for the device, so there is nothing to reset. Unplug and plug in the device after its identity changed.</source>
        <translation>Эта система не хранит имя игрового контроллера и калибровку для устройства, сбрасывать нечего. После смены идентификации отключите и снова подключите устройство.</translation>
    </message>
    <message>
        <source>Stop USB reports</source>
        <translation>Остановить USB-отчёты</translation>
    </message>
    <message>
        <source>Sleep timer</source>
        <translation>Таймер сна</translation>
    </message>
    <message>
        <source>Zero USB reports (Session reset)</source>
        <translation>Нулевые USB-отчёты (сброс сеанса)</translation>
    </message>
    <message>
        <source>Action button</source>
        <translation>Кнопка действия</translation>
    </message>
    <message>
        <source>Device PCB</source>
        <translation>Плата устройства</translation>
    </message>
    <message>
        <source>Set PCB</source>
        <translation>Задать PCB</translation>
    </message>
    <message>
        <source>MAKE EEPROM</source>
        <translation>СОЗДАТЬ EEPROM</translation>
    </message>
    <message>
        <source>AUX Test</source>
        <translation>Тест AUX</translation>
    </message>
    <message>
        <source>Universal XML exchange(*.xml)</source>
        <translation>Универсальный обмен XML(*.xml)</translation>
    </message>
    <message>
        <source>KXR binary config(*.bin)</source>
        <translation>Двоичная конфигурация KXR(*.bin)</translation>
    </message>
    <message>
        <source>KXR EEPROM Structure(*.hexe)</source>
        <translation>Структура EEPROM KXR(*.hexe)</translation>
    </message>
    <message>
        <source>Error </source>
        <translation>Ошибка </translation>
    </message>
    <message>
        <source>Apply the profile to the device?</source>
        <translation>Применить профиль к устройству?</translation>
    </message>
    <message>
        <source>Start batch update </source>
        <translation>Запустить пакетное обновление </translation>
    </message>
    <message>
        <source>Stop batch update </source>
        <translation>Остановить пакетное обновление </translation>
    </message>
    <message>
        <source>Select folder where to place files</source>
        <translation>Выберите папку для файлов</translation>
    </message>
    <message>
        <source>Create EEPROM Profiles</source>
        <translation>Создание профилей EEPROM</translation>
    </message>
    <message>
        <source>Create EEPROM Profiles [%1]</source>
        <translation>Создание профилей EEPROM [%1]</translation>
    </message>
    <message>
        <source>%1: no files were made for this entry.</source>
        <translation>%1: для этой записи файлы не созданы.</translation>
    </message>
    <message>
        <source>FOLDER OF PROFILE BACKUPS</source>
        <translation>ПАПКА РЕЗЕРВНЫХ КОПИЙ ПРОФИЛЯ</translation>
    </message>
    <message>
        <source>HISTORY</source>
        <translation>ИСТОРИЯ</translation>
    </message>
    <message>
        <source>The profiles this controller had: compare and restore</source>
        <translation>Профили, которые были у этого контроллера: сравнить и восстановить</translation>
    </message>
</context>
<context>
    <name>TFormJoyTest</name>
    <message>
        <source>System joystick test</source>
        <translation>Системная проверка джойстика</translation>
    </message>
    <message>
        <source>REFRESH</source>
        <translation>ОБНОВИТЬ</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>ЗАКРЫТЬ</translation>
    </message>
    <message>
        <source>This is a virtual controller: the operating system has no input device for it, so there is nothing to test here. Plug in a KXR controller to see what games see.</source>
        <translation>Это виртуальный контроллер: в операционной системе для него нет устройства ввода, поэтому проверять здесь нечего. Подключите контроллер KXR, чтобы увидеть то, что видят игры.</translation>
    </message>
    <message>
        <source>After SAVE KXR DEVICE the controller restarts under the VID and PID of its profile; press REFRESH once it is back.</source>
        <translation>После «ЗАПИСЬ KXR» контроллер перезапускается с VID и PID своего профиля; когда он вернётся, нажмите «ОБНОВИТЬ».</translation>
    </message>
    <message>
        <source>%1 (%2): %3 axes, %4 buttons, as games see them.</source>
        <translation>%1 (%2): осей — %3, кнопок — %4, как их видят игры.</translation>
    </message>
    <message>
        <source>The controller is gone (unplugged or restarting). Press REFRESH once it is back.</source>
        <translation>Контроллер пропал (отключён или перезапускается). Когда он вернётся, нажмите «ОБНОВИТЬ».</translation>
    </message>
</context>
<context>
    <name>TFormLITE</name>
    <message>
        <source>AXES (SIMPLIFIED VIEW)</source>
        <translation>ОСИ (УПРОЩЁННЫЙ ВИД)</translation>
    </message>
    <message>
        <source>Axis name</source>
        <translation>Имя оси</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Датчик</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Сигнал</translation>
    </message>
    <message>
        <source>Deadzone Limits (%):</source>
        <translation>Границы мёртвой зоны (%):</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Центр</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Dynamical Deadband (%)</source>
        <translation>Динамическая мёртвая зона (%)</translation>
    </message>
    <message>
        <source>Axis %1</source>
        <translation>Ось %1</translation>
    </message>
    <message>
        <source>NOTHING TO SETUP, PLEASE CREATE PROFILE OR LOAD DEVICE</source>
        <translation>НЕЧЕГО НАСТРАИВАТЬ: СОЗДАЙТЕ ПРОФИЛЬ ИЛИ ЗАГРУЗИТЕ УСТРОЙСТВО</translation>
    </message>
    <message>
        <source>CALIBRATE AXES</source>
        <translation>КАЛИБРОВКА ОСЕЙ</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>No controller connected.
Plug in a KXR controller or pick one from the device list.</source>
        <translation>Контроллер не подключён.
Подключите контроллер KXR или выберите его в списке устройств.</translation>
    </message>
    <message>
        <source>The profile has changes that are not on the device.</source>
        <translation>В профиле есть изменения, которых нет в устройстве.</translation>
    </message>
    <message>
        <source>Save to the device</source>
        <translation>Сохранить в устройство</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отбросить</translation>
    </message>
    <message>
        <source>The profile has changes that are not saved.</source>
        <translation>В профиле есть несохранённые изменения.</translation>
    </message>
    <message>
        <source>Save to file…</source>
        <translation>Сохранить в файл…</translation>
    </message>
    <message>
        <source>restore the backup %1</source>
        <translation>восстановление копии %1</translation>
    </message>
    <message>
        <source>Error </source>
        <translation>Ошибка </translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP: settings: %1</source>
        <translation>KXR_JOY_SETUP: настройки: %1</translation>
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
        <translation>RGB LED на плате</translation>
    </message>
    <message>
        <source>SET ALL (on board)</source>
        <translation>ВСЕ (на плате)</translation>
    </message>
    <message>
        <source>Add-boards(Stick/Panel) RGB LED:</source>
        <translation>RGB LED плат расширения (ручка/панель):</translation>
    </message>
    <message>
        <source>SET ALL (slave)</source>
        <translation>ВСЕ (ведомые)</translation>
    </message>
    <message>
        <source>Extra grip port and colors</source>
        <translation>Доп. порт рукоятки и цвета</translation>
    </message>
    <message>
        <source>SET ALL (extra)</source>
        <translation>ВСЕ (доп.)</translation>
    </message>
    <message>
        <source>Simple LED&apos;s indication:</source>
        <translation>Простая индикация LED:</translation>
    </message>
    <message>
        <source>LED Control:</source>
        <translation>Управление LED:</translation>
    </message>
    <message>
        <source>Grips</source>
        <translation>Рукоятки</translation>
    </message>
    <message>
        <source>On-board</source>
        <translation>На плате</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Ведомые</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>Доп.</translation>
    </message>
    <message>
        <source>Set LED</source>
        <translation>Задать LED</translation>
    </message>
    <message>
        <source>Set LED to default colors</source>
        <translation>Цвета LED по умолчанию</translation>
    </message>
</context>
<context>
    <name>TFormRGB</name>
    <message>
        <source>custom</source>
        <translation>свой</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>отмена</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>сброс</translation>
    </message>
    <message>
        <source>RED</source>
        <translation>КРАСНЫЙ</translation>
    </message>
    <message>
        <source>GREEN</source>
        <translation>ЗЕЛЁНЫЙ</translation>
    </message>
    <message>
        <source>BLUE</source>
        <translation>СИНИЙ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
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
        <translation>обычный</translation>
    </message>
</context>
<context>
    <name>TFormSTS</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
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
        <translation>Программа настройки контроллеров KXR</translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message>
        <source>Error </source>
        <translation>Ошибка </translation>
    </message>
    <message>
        <source>The profile was saved to the device, but its backup copy could not be written:<byte value="xd"/>
%1</source>
        <translation>Профиль сохранён в устройство, но записать его резервную копию не удалось:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source><byte value="xd"/>
The device now holds a partly written profile. The previous profile was kept.</source>
        <translation><byte value="xd"/>
В устройстве теперь частично записанный профиль. Предыдущий профиль сохранён.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Write the previous profile back to the device?</source>
        <translation><byte value="xd"/>
Записать предыдущий профиль обратно в устройство?</translation>
    </message>
    <message>
        <source>name %1 → %2</source>
        <translation>имя %1 → %2</translation>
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
        <translation>Записать профиль в устройство?</translation>
    </message>
    <message>
        <source>This write changes the controller&apos;s USB identity (%1). The controller will come back under another id, and games lose their bindings for it. Write anyway?</source>
        <translation>Эта запись меняет USB-идентификацию контроллера (%1). Контроллер появится под другим идентификатором, и игры потеряют его назначения. Всё равно записать?</translation>
    </message>
    <message>
        <source>Nothing changes on the device.</source>
        <translation>В устройстве ничего не меняется.</translation>
    </message>
    <message>
        <source>The profile on the device was not read: all of it is written.</source>
        <translation>Профиль устройства не был прочитан: записывается полностью.</translation>
    </message>
    <message>
        <source>The editors hold no profile of this controller: none was read, or the read failed.<byte value="xd"/>
Writing now replaces the controller&apos;s profile with an empty one.</source>
        <translation>В редакторах нет профиля этого контроллера: он не был прочитан или чтение не удалось.<byte value="xd"/>
Запись сейчас заменит профиль контроллера пустым.</translation>
    </message>
    <message>
        <source>Do not write</source>
        <translation>Не записывать</translation>
    </message>
    <message>
        <source>Write the empty profile</source>
        <translation>Записать пустой профиль</translation>
    </message>
</context>
<context>
    <name>application</name>
    <message>
        <source>Can&apos;t load the simulation %1: %2</source>
        <translation>Не удалось загрузить симуляцию %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t record the device traffic: %1</source>
        <translation>Не удаётся записать обмен с устройством: %1</translation>
    </message>
</context>
<context>
    <name>kxr</name>
    <message>
        <source>Please close program &apos;KXR Link Tool&apos;.</source>
        <translation>Закройте программу &apos;KXR Link Tool&apos;.</translation>
    </message>
    <message>
        <source>Please close program &apos;KXR Shift Tool&apos;.</source>
        <translation>Закройте программу &apos;KXR Shift Tool&apos;.</translation>
    </message>
    <message>
        <source>The program already running.</source>
        <translation>Программа уже запущена.</translation>
    </message>
    <message>
        <source> (local ini file)</source>
        <translation> (локальный ini-файл)</translation>
    </message>
    <message>
        <source> (read-only local ini file)</source>
        <translation> (локальный ini-файл только для чтения)</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Знач.</translation>
    </message>
    <message>
        <source>Value(%)</source>
        <translation>Знач.(%)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Inversion</source>
        <translation>Инв.</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещ.</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сглаж.</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Отн.</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>Сырое</translation>
    </message>
    <message>
        <source>Link error</source>
        <translation>Ош.связи</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибр.</translation>
    </message>
    <message>
        <source>Curve type</source>
        <translation>Кривая</translation>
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
        <translation>Ось в кнопку</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Аппаратно</translation>
    </message>
    <message>
        <source>Logic (%)</source>
        <translation>Логика (%)</translation>
    </message>
    <message>
        <source>Logic</source>
        <translation>Логика</translation>
    </message>
    <message>
        <source>Physical</source>
        <translation>Физ.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Кнопка</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>Абсолютный</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Сложение</translation>
    </message>
    <message>
        <source>Subtraction</source>
        <translation>Вычитание</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Аналоговый</translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation>Виртуальный</translation>
    </message>
    <message>
        <source>Base position</source>
        <translation>Базовое положение</translation>
    </message>
    <message>
        <source>Both detents</source>
        <translation>Оба фиксатора</translation>
    </message>
    <message>
        <source>One detent</source>
        <translation>Один фиксатор</translation>
    </message>
    <message>
        <source>With center</source>
        <translation>С центром</translation>
    </message>
    <message>
        <source>No center</source>
        <translation>Без центра</translation>
    </message>
    <message>
        <source>Curve set #1</source>
        <translation>Набор кривых №1</translation>
    </message>
    <message>
        <source>Curve set #2</source>
        <translation>Набор кривых №2</translation>
    </message>
    <message>
        <source>Curve set #3</source>
        <translation>Набор кривых №3</translation>
    </message>
    <message>
        <source>Linearity set</source>
        <translation>Набор линейности</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Колесо</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>Ползунок</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Переключатель</translation>
    </message>
    <message>
        <source>Symmetrical</source>
        <translation>Симметричный</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Инвертирован</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>обычный</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>Энкодер</translation>
    </message>
    <message>
        <source>Encoder(Buffer)</source>
        <translation>Энкодер(буфер)</translation>
    </message>
    <message>
        <source>No Delay</source>
        <translation>Без задержки</translation>
    </message>
    <message>
        <source>Short click</source>
        <translation>Короткое нажатие</translation>
    </message>
    <message>
        <source>Long click</source>
        <translation>Длинное нажатие</translation>
    </message>
    <message>
        <source>Press and hold</source>
        <translation>Нажать и держать</translation>
    </message>
    <message>
        <source>Soft.Toggle</source>
        <translation>Прогр.тумблер</translation>
    </message>
    <message>
        <source>Toggle ON</source>
        <translation>Тумблер ВКЛ</translation>
    </message>
    <message>
        <source>Toggle OFF</source>
        <translation>Тумблер ВЫКЛ</translation>
    </message>
    <message>
        <source>HOLD ON</source>
        <translation>УДЕРЖ. ВКЛ</translation>
    </message>
    <message>
        <source>HOLD OFF</source>
        <translation>УДЕРЖ. ВЫКЛ</translation>
    </message>
    <message>
        <source>Relative (slow)</source>
        <translation>Относит. (медленно)</translation>
    </message>
    <message>
        <source>Relative (normal)</source>
        <translation>Относит. (обычно)</translation>
    </message>
    <message>
        <source>Relative (fast)</source>
        <translation>Относит. (быстро)</translation>
    </message>
    <message>
        <source>USB Joystick</source>
        <translation>USB-джойстик</translation>
    </message>
    <message>
        <source>OUT Slave</source>
        <translation>OUT Slave</translation>
    </message>
    <message>
        <source>LEFT</source>
        <translation>ЛЕВАЯ</translation>
    </message>
    <message>
        <source>RIGHT</source>
        <translation>ПРАВАЯ</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>не используется</translation>
    </message>
    <message>
        <source>nothing chosen</source>
        <translation>ничего не выбрано</translation>
    </message>
    <message>
        <source>-NO PANEL-</source>
        <translation>-БЕЗ ПАНЕЛИ-</translation>
    </message>
    <message>
        <source>-SELECT BASE-</source>
        <translation>-ВЫБЕРИТЕ ОСНОВАНИЕ-</translation>
    </message>
    <message>
        <source>-SELECT GRIP OR MODIFICATION-</source>
        <translation>-ВЫБЕРИТЕ РУКОЯТКУ ИЛИ МОДИФИКАЦИЮ-</translation>
    </message>
    <message>
        <source>96 ms (default)</source>
        <translation>96 ms (по умолч.)</translation>
    </message>
    <message>
        <source>100 ms (default)</source>
        <translation>100 ms (по умолч.)</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 с</translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation>4 с</translation>
    </message>
    <message>
        <source>8 sec</source>
        <translation>8 с</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Центр</translation>
    </message>
    <message>
        <source>Detent #1</source>
        <translation>Фиксатор №1</translation>
    </message>
    <message>
        <source>Detent #2</source>
        <translation>Фиксатор №2</translation>
    </message>
    <message>
        <source>Restart calibration</source>
        <translation>Начать калибровку заново</translation>
    </message>
    <message>
        <source>Save calibration  to profile</source>
        <translation>Сохранить калибровку  в профиль</translation>
    </message>
    <message>
        <source>Apply Linearity set</source>
        <translation>Применить набор линейности</translation>
    </message>
    <message>
        <source>CALIBRATE AXES</source>
        <translation>КАЛИБРОВКА ОСЕЙ</translation>
    </message>
    <message>
        <source>nothing to set up</source>
        <translation>нечего настраивать</translation>
    </message>
    <message>
        <source>Physical buttons map:</source>
        <translation>Карта физических кнопок:</translation>
    </message>
    <message>
        <source>Choose a port from 1 to 7.</source>
        <translation>Выберите порт от 1 до 7.</translation>
    </message>
    <message>
        <source>Set LED</source>
        <translation>Задать LED</translation>
    </message>
    <message>
        <source>Slave device Port and Colors</source>
        <translation>Порт и цвета ведомого устройства</translation>
    </message>
    <message>
        <source>LED Disabled/Click to select</source>
        <translation>LED выкл./выбрать</translation>
    </message>
    <message>
        <source>[ALL] All RGB LEDs</source>
        <translation>[ALL] Все RGB LED</translation>
    </message>
    <message>
        <source>[ONB] All On-board</source>
        <translation>[ONB] Все на плате</translation>
    </message>
    <message>
        <source>[SLV] All Slave</source>
        <translation>[SLV] Все ведомые</translation>
    </message>
    <message>
        <source>[EXT] All ExGrp</source>
        <translation>[EXT] Все доп. рукоятки</translation>
    </message>
    <message>
        <source>[GRP] All Grips</source>
        <translation>[GRP] Все рукоятки</translation>
    </message>
    <message>
        <source>Brightness 30%</source>
        <translation>Яркость 30%</translation>
    </message>
    <message>
        <source>Brightness 60%</source>
        <translation>Яркость 60%</translation>
    </message>
    <message>
        <source>Brightness 100%</source>
        <translation>Яркость 100%</translation>
    </message>
    <message>
        <source>black</source>
        <translation>чёрный</translation>
    </message>
    <message>
        <source>red</source>
        <translation>красный</translation>
    </message>
    <message>
        <source>green</source>
        <translation>зелёный</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>синий</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>жёлтый</translation>
    </message>
    <message>
        <source>cyan</source>
        <translation>голубой</translation>
    </message>
    <message>
        <source>magenta</source>
        <translation>пурпурный</translation>
    </message>
    <message>
        <source>white</source>
        <translation>белый</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Оси</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Кнопки</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>LEDs</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>не удаётся прочитать файл</translation>
    </message>
    <message>
        <source>not a profile file: use .xml or .bin</source>
        <translation>не файл профиля: используйте .xml или .bin</translation>
    </message>
    <message>
        <source>not a profile file: use .xml, .bin or .hexe</source>
        <translation>не файл профиля: используйте .xml, .bin или .hexe</translation>
    </message>
    <message>
        <source>.hexe files are written only; read the .xml or .bin the image came from</source>
        <translation>файлы .hexe только записываются; прочитайте .xml или .bin, из которого сделан образ</translation>
    </message>
    <message>
        <source>reading a .bin profile needs the record conversions, which this build lacks</source>
        <translation>для чтения профиля .bin нужны преобразования записей, которых нет в этой сборке</translation>
    </message>
    <message>
        <source>the hints are not valid UTF-8</source>
        <translation>подсказки не в корректной кодировке UTF-8</translation>
    </message>
    <message>
        <source>ERROR, Bootloader file have mismatch chip type.</source>
        <translation>ОШИБКА, файл загрузчика для другого типа микросхемы.</translation>
    </message>
    <message>
        <source>Load KXR device setup</source>
        <translation>Чтение настройки устройства KXR</translation>
    </message>
    <message>
        <source>Load KXR device calibration</source>
        <translation>Чтение калибровки устройства KXR</translation>
    </message>
    <message>
        <source>Save KXR device setup</source>
        <translation>Запись настройки устройства KXR</translation>
    </message>
    <message>
        <source>Save KXR device calibration</source>
        <translation>Запись калибровки устройства KXR</translation>
    </message>
    <message>
        <source>Check EEPROM</source>
        <translation>Проверка EEPROM</translation>
    </message>
    <message>
        <source>Device without profile, nothing to load.</source>
        <translation>В устройстве нет профиля, загружать нечего.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>Error. USB device lost</source>
        <translation>Ошибка. USB-устройство потеряно</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f01].</source>
        <translation>ОШИБКА. Плата устройства PCB[f01].</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f02].</source>
        <translation>ОШИБКА. Плата устройства PCB[f02].</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f04].</source>
        <translation>ОШИБКА. Плата устройства PCB[f04].</translation>
    </message>
    <message>
        <source>No bootloader device detected.</source>
        <translation>Устройство в режиме загрузчика не обнаружено.</translation>
    </message>
    <message>
        <source>No file bootloader.</source>
        <translation>Нет файла для загрузчика.</translation>
    </message>
    <message>
        <source>Error SetOutputReport()</source>
        <translation>Ошибка SetOutputReport()</translation>
    </message>
    <message>
        <source>Start firmware update procedure.</source>
        <translation>Начало обновления прошивки.</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Firmware update procedure finished. (please close bootloader mode)</source>
        <translation>Обновление прошивки завершено. (выйдите из режима загрузчика)</translation>
    </message>
    <message>
        <source>Set device to factory default settings</source>
        <translation>Сброс устройства к заводским настройкам</translation>
    </message>
    <message>
        <source>Firmware file refused: it holds no firmware pages. Nothing was sent to the device.</source>
        <translation>Файл прошивки отклонён: в нём нет страниц прошивки. В устройство ничего не отправлено.</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f03].</source>
        <translation>ОШИБКА. Плата устройства PCB[f03].</translation>
    </message>
    <message>
        <source>Warning, the firmware update will be processed out automatically in 7 steps.<byte value="xd"/>
Your current axis and button settings profile and calibration will be reset <byte value="xd"/>
and replaced by the factory profile.</source>
        <translation>Внимание, обновление прошивки будет выполнено автоматически за 7 шагов.<byte value="xd"/>
Текущий профиль настроек осей и кнопок и калибровка будут сброшены <byte value="xd"/>
и заменены заводским профилем.</translation>
    </message>
    <message>
        <source>Starting auto firmware update</source>
        <translation>Запуск автообновления прошивки</translation>
    </message>
    <message>
        <source>Batch update</source>
        <translation>Пакетное обновление</translation>
    </message>
    <message>
        <source>[Step 1/7] Waiting for Bootloader (if it freeze try select joystick device form USB list)</source>
        <translation>[Шаг 1/7] Ожидание загрузчика (если зависло, попробуйте выбрать джойстик в списке USB)</translation>
    </message>
    <message>
        <source>[Step 1/7] Bootloader OK</source>
        <translation>[Шаг 1/7] Загрузчик OK</translation>
    </message>
    <message>
        <source>[Step 2/7] Firmware file checking (if it freeze cancel process and select firmware file)</source>
        <translation>[Шаг 2/7] Проверка файла прошивки (если зависло, отмените процесс и выберите файл прошивки)</translation>
    </message>
    <message>
        <source>[Step 2/7] Firmware file OK</source>
        <translation>[Шаг 2/7] Файл прошивки OK</translation>
    </message>
    <message>
        <source>[Step 3/7] Update started</source>
        <translation>[Шаг 3/7] Обновление начато</translation>
    </message>
    <message>
        <source>[Step 4/7] Updating...</source>
        <translation>[Шаг 4/7] Обновление...</translation>
    </message>
    <message>
        <source>[Step 5/7] Waiting for device (if it freeze try select joystick device form USB list)</source>
        <translation>[Шаг 5/7] Ожидание устройства (если зависло, попробуйте выбрать джойстик в списке USB)</translation>
    </message>
    <message>
        <source>[Step 6/7] Restore current profile</source>
        <translation>[Шаг 6/7] Восстановление текущего профиля</translation>
    </message>
    <message>
        <source>[Step 7/7] Waiting for device (if it freeze try select joystick device form USB list)</source>
        <translation>[Шаг 7/7] Ожидание устройства (если зависло, попробуйте выбрать джойстик в списке USB)</translation>
    </message>
    <message>
        <source>Auto firmware update - done.</source>
        <translation>Автообновление прошивки — готово.</translation>
    </message>
    <message>
        <source>Please go to PROFILE, Select Base and Grip and make profile.</source>
        <translation>Перейдите на страницу ПРОФИЛЬ, выберите основание и рукоятку и создайте профиль.</translation>
    </message>
    <message>
        <source>Update finished. Profile restored. Please recalibrate the device.</source>
        <translation>Обновление завершено. Профиль восстановлен. Откалибруйте устройство заново.</translation>
    </message>
    <message>
        <source>[Step 1/9] Waiting for Bootloader</source>
        <translation>[Шаг 1/9] Ожидание загрузчика</translation>
    </message>
    <message>
        <source>[Step 2/9] Firmware file checking</source>
        <translation>[Шаг 2/9] Проверка файла прошивки</translation>
    </message>
    <message>
        <source>[Step 3/9] Update started</source>
        <translation>[Шаг 3/9] Обновление начато</translation>
    </message>
    <message>
        <source>[Step 4/9] Updating...</source>
        <translation>[Шаг 4/9] Обновление...</translation>
    </message>
    <message>
        <source>[Step 5/9] Waiting for device</source>
        <translation>[Шаг 5/9] Ожидание устройства</translation>
    </message>
    <message>
        <source>[Step 6/9] Reset PCB version</source>
        <translation>[Шаг 6/9] Сброс версии PCB</translation>
    </message>
    <message>
        <source>[Step 7/9] Waiting for device</source>
        <translation>[Шаг 7/9] Ожидание устройства</translation>
    </message>
    <message>
        <source>[Step 8/9] Reset profile</source>
        <translation>[Шаг 8/9] Сброс профиля</translation>
    </message>
    <message>
        <source>[Step 9/9] Waiting for device</source>
        <translation>[Шаг 9/9] Ожидание устройства</translation>
    </message>
    <message>
        <source>[1/9] Bootloader CHK</source>
        <translation>[1/9] Проверка загрузчика</translation>
    </message>
    <message>
        <source>[1/9] Bootloader OK</source>
        <translation>[1/9] Загрузчик OK</translation>
    </message>
    <message>
        <source>[2/9] Firmware file CHK</source>
        <translation>[2/9] Проверка файла прошивки</translation>
    </message>
    <message>
        <source>[2/9] Firmware file OK</source>
        <translation>[2/9] Файл прошивки OK</translation>
    </message>
    <message>
        <source>[3/9] Update start</source>
        <translation>[3/9] Начало обновления</translation>
    </message>
    <message>
        <source>[4/9] Updating...</source>
        <translation>[4/9] Обновление...</translation>
    </message>
    <message>
        <source>[5/9] Device CHK</source>
        <translation>[5/9] Проверка устройства</translation>
    </message>
    <message>
        <source>[5/9] Device OK</source>
        <translation>[5/9] Устройство OK</translation>
    </message>
    <message>
        <source>[6/9] Set PCB</source>
        <translation>[6/9] Установка PCB</translation>
    </message>
    <message>
        <source>[7/9] Device CHK</source>
        <translation>[7/9] Проверка устройства</translation>
    </message>
    <message>
        <source>[7/9] Device OK</source>
        <translation>[7/9] Устройство OK</translation>
    </message>
    <message>
        <source>[8/9] Set profile</source>
        <translation>[8/9] Установка профиля</translation>
    </message>
    <message>
        <source>[9/9] Device CHK</source>
        <translation>[9/9] Проверка устройства</translation>
    </message>
    <message>
        <source>[9/9] FINISHED</source>
        <translation>[9/9] ЗАВЕРШЕНО</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>нет устройства</translation>
    </message>
    <message>
        <source>ERROR, Bootloader not detected or wrong type version</source>
        <translation>ОШИБКА, загрузчик не обнаружен или неверная версия типа</translation>
    </message>
    <message>
        <source>ERROR, Bootloader not detected or wrong sub version</source>
        <translation>ОШИБКА, загрузчик не обнаружен или неверная подверсия</translation>
    </message>
    <message>
        <source>Firmware updated successfully</source>
        <translation>Прошивка успешно обновлена</translation>
    </message>
    <message>
        <source>Firmware updated with errors.</source>
        <translation>Прошивка обновлена с ошибками.</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f05].</source>
        <translation>ОШИБКА. Плата устройства PCB[f05].</translation>
    </message>
    <message>
        <source>ERROR. Select Base.</source>
        <translation>ОШИБКА. Выберите основание.</translation>
    </message>
    <message>
        <source>ERROR. Select Grip or modification.</source>
        <translation>ОШИБКА. Выберите рукоятку или модификацию.</translation>
    </message>
    <message>
        <source>File not exists</source>
        <translation>Файл не существует</translation>
    </message>
    <message>
        <source>EEPROM node not exists</source>
        <translation>Узел EEPROM не существует</translation>
    </message>
    <message>
        <source>Help file not exists</source>
        <translation>Файл справки не существует</translation>
    </message>
    <message>
        <source>HELP node not exists</source>
        <translation>Узел HELP не существует</translation>
    </message>
    <message>
        <source>[Step 2/3] Save profile to device</source>
        <translation>[Шаг 2/3] Запись профиля в устройство</translation>
    </message>
    <message>
        <source>[Step 3/3] Waiting for device</source>
        <translation>[Шаг 3/3] Ожидание устройства</translation>
    </message>
    <message>
        <source>Load profile from device</source>
        <translation>Чтение профиля из устройства</translation>
    </message>
    <message>
        <source>Auto firmware update - failed. The controller&apos;s profile was left as it was.</source>
        <translation>Автообновление прошивки - ошибка. Профиль контроллера оставлен без изменений.</translation>
    </message>
    <message>
        <source>Update finished, but the profile was not restored. Please go to PROFILE and make it.</source>
        <translation>Обновление завершено, но профиль не восстановлен. Перейдите в PROFILE и создайте его.</translation>
    </message>
    <message>
        <source>[4/9] Update FAILED</source>
        <translation>[4/9] Обновление НЕ УДАЛОСЬ</translation>
    </message>
    <message>
        <source>[6/9] Set PCB FAILED</source>
        <translation>[6/9] Установка PCB НЕ УДАЛАСЬ</translation>
    </message>
    <message>
        <source>[8/9] Set profile FAILED</source>
        <translation>[8/9] Запись профиля НЕ УДАЛАСЬ</translation>
    </message>
    <message>
        <source>ERROR. Device PCB[f06].</source>
        <translation>ОШИБКА. Плата устройства PCB[f06].</translation>
    </message>
    <message>
        <source>Auto firmware update - failed. The controller&apos;s profile was cleared and has been written back as it was.</source>
        <translation>Автоматическое обновление прошивки - ошибка. Профиль контроллера был стёрт и записан обратно без изменений.</translation>
    </message>
    <message>
        <source>Auto firmware update - failed. The controller&apos;s profile was cleared; make it again on PROFILE or restore a backup.</source>
        <translation>Автоматическое обновление прошивки - ошибка. Профиль контроллера стёрт; создайте его заново на странице PROFILE или восстановите из резервной копии.</translation>
    </message>
    <message>
        <source>%1 Connected to device [%2/%3/%4]</source>
        <translation>%1 Подключено к устройству [%2/%3/%4]</translation>
    </message>
    <message>
        <source>KXR Configuration Tool</source>
        <translation>Программа настройки KXR</translation>
    </message>
    <message>
        <source>Reading setup EEPROM [%1/%2]</source>
        <translation>Чтение настроек из EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Reading calibration EEPROM [%1/%2]</source>
        <translation>Чтение калибровки из EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Writing setup EEPROM / Verify EEPROM [%1/%2]</source>
        <translation>Запись настроек в EEPROM / проверка [%1/%2]</translation>
    </message>
    <message>
        <source>Writing calibration EEPROM / Verify EEPROM [%1/%2]</source>
        <translation>Запись калибровки в EEPROM / проверка [%1/%2]</translation>
    </message>
    <message>
        <source>Clear EEPROM [%1/%2]</source>
        <translation>Очистка EEPROM [%1/%2]</translation>
    </message>
    <message>
        <source>Write page ok [%1/%2]</source>
        <translation>Страница записана [%1/%2]</translation>
    </message>
    <message>
        <source>Error file bootloader [page #%1].</source>
        <translation>Ошибка файла загрузчика [страница №%1].</translation>
    </message>
    <message>
        <source>[%1-%2] Buttons matrix</source>
        <translation>[%1-%2] Матрица кнопок</translation>
    </message>
    <message>
        <source>[%1-%2] Buttons direct</source>
        <translation>[%1-%2] Кнопки на прямых входах</translation>
    </message>
    <message>
        <source>[%1-%2] Shift register (Port %3, Btn.Bytes %4)</source>
        <translation>[%1-%2] Сдвиговый регистр (порт %3, байт кнопок %4)</translation>
    </message>
    <message>
        <source>[%1] Toggle middle #%2</source>
        <translation>[%1] Среднее положение тумблера №%2</translation>
    </message>
    <message>
        <source>Slave device Port and Colors (not used)</source>
        <translation>Порт и цвета ведомого устройства (не используется)</translation>
    </message>
    <message>
        <source>[G%1] not used</source>
        <translation>[G%1] не используется</translation>
    </message>
</context>
<context>
    <name>kxr::tool</name>
    <message>
        <source>The udev rule is installed. Unplug the controller and plug it in again.</source>
        <translation>Правило udev установлено. Отключите контроллер и подключите его снова.</translation>
    </message>
    <message>
        <source>The access was not fixed: %1 did not succeed (%2).</source>
        <translation>Доступ не получен: команда %1 не выполнена (%2).</translation>
    </message>
    <message>
        <source>The udev rule %1 is not installed with the program; install it as packaging/udev/README.md says.</source>
        <translation>Правило udev %1 не установлено вместе с программой; установите его, как описано в packaging/udev/README.md.</translation>
    </message>
    <message>
        <source>There is no pkexec here to ask for the administrator&apos;s password. Run these commands in a terminal, then unplug the controller and plug it in again:</source>
        <translation>Здесь нет pkexec, чтобы запросить пароль администратора. Выполните эти команды в терминале, затем отключите контроллер и подключите его снова:</translation>
    </message>
    <message>
        <source>To give you access to the controllers, these commands run as administrator; you will be asked for the password:</source>
        <translation>Чтобы дать вам доступ к контроллерам, эти команды выполнятся от имени администратора; будет запрошен пароль:</translation>
    </message>
    <message>
        <source>The udev rule is already installed (%1); nothing needs to be written. Unplug the controller and plug it in again. If it still has no access, log out and in again: the rule opens the controllers to the session at the machine&apos;s seat.</source>
        <translation>Правило udev уже установлено (%1), ничего записывать не нужно. Отключите контроллер и подключите его снова. Если доступа всё ещё нет, выйдите из сеанса и войдите снова: правило открывает контроллеры сеансу за рабочим местом компьютера.</translation>
    </message>
    <message>
        <source>The udev rule is already installed (%1); nothing needs to be written. But this session has no seat (a remote or nested session), and the rule opens the controllers only to the session at the machine itself: start the tool there.</source>
        <translation>Правило udev уже установлено (%1), ничего записывать не нужно. Но у этого сеанса нет рабочего места (удалённый или вложенный сеанс), а правило открывает контроллеры только сеансу за самим компьютером: запустите программу там.</translation>
    </message>
</context>
<context>
    <name>kxr::tool::PkexecRunner</name>
    <message>
        <source>it stopped</source>
        <translation>она прервана</translation>
    </message>
    <message>
        <source>the administrator&apos;s password was not given</source>
        <translation>пароль администратора не введён</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>код завершения %1</translation>
    </message>
    <message>
        <source>pkexec could not be started</source>
        <translation>не удалось запустить pkexec</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>KXR_JOY_SETUP needs a desktop session: no display found.</source>
        <translation>KXR_JOY_SETUP требует графического сеанса: дисплей не найден.</translation>
    </message>
    <message>
        <source>KXR_JOY_SETUP: %1 (see --help)</source>
        <translation>KXR_JOY_SETUP: %1 (см. --help)</translation>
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
        <translation>Использование: KXR_JOY_SETUP [VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]] [AUTOKILL] [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]
  VID, PID     контроллер: по 4 шестнадцатеричные цифры или ANY
  IMPORT       записать файл профиля (.xml или .bin) в контроллер
  EXPORT       сохранить профиль контроллера в файл (.xml или .bin)
  BATCH        импортировать файл и запустить пакетное обновление EEPROM
  file         абсолютный путь; формат определяется расширением
  AUTOCLOSE    закрыться по завершении: ошибки идут в stderr, код выхода 0 — готово, 1 — ошибка, 2 — отказ;
               без дисплея работает на платформе offscreen
  AUTOKILL     сначала закрыть запущенные копии программы
  --simulate   работать с виртуальным контроллером (FILE: сценарий, который может хранить
               память контроллера в файле образа между запусками; FILE с окончанием
               .capture воспроизводит эту запись)
  --capture    записывать в FILE каждый обмен с устройствами, для отчёта об ошибке
  --capture-anonymous  скрыть в записи серийные номера и блок идентификации
  --trace      выводить строки трассировки в stderr
  --version    вывести версию и выйти</translation>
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
        <translation>%1 не установлен: отсутствует %2.</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>Не удалось запустить %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t open the help: %1</source>
        <translation>Не удаётся открыть справку: %1</translation>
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
        <translation>Выберите папку для файлов</translation>
    </message>
    <message>
        <source>Can&apos;t write %1</source>
        <translation>Не удаётся записать %1</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Ошибка %1</translation>
    </message>
</context>
</TS>
