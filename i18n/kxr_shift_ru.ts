<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>kxr</name>
    <message>
        <source>-NO CONNECTION (Select device from the list)-</source>
        <translation>-НЕТ ПОДКЛЮЧЕНИЯ (выберите устройство из списка)-</translation>
    </message>
</context>
<context>
    <name>kxr::TMainForm</name>
    <message>
        <source>Source:</source>
        <translation>Источник:</translation>
    </message>
    <message>
        <source>Destination1:</source>
        <translation>Приёмник1:</translation>
    </message>
    <message>
        <source>Destination2:</source>
        <translation>Приёмник2:</translation>
    </message>
    <message>
        <source>Destination3:</source>
        <translation>Приёмник3:</translation>
    </message>
    <message>
        <source>Destination4:</source>
        <translation>Приёмник4:</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>нет связи</translation>
    </message>
    <message>
        <source>START</source>
        <translation>СТАРТ</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>СТОП</translation>
    </message>
    <message>
        <source>HIDE</source>
        <translation>СКРЫТЬ</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>ВЫХОД</translation>
    </message>
    <message>
        <source>LINK</source>
        <translation>СВЯЗЬ</translation>
    </message>
    <message>
        <source>Enable USB Devices list filter (Show only KXR devices)</source>
        <translation>Фильтр списка USB-устройств (только устройства KXR)</translation>
    </message>
    <message>
        <source>Shift:</source>
        <translation>Shift:</translation>
    </message>
    <message>
        <source>Virtual detents:</source>
        <translation>Фиксаторы:</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Trimmer:</source>
        <translation>Триммер:</translation>
    </message>
    <message>
        <source>Show/Hide tool</source>
        <translation>Показать/скрыть</translation>
    </message>
    <message>
        <source>Switch tool</source>
        <translation>Вкл./выкл. зеркалирование</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>online</source>
        <translation>на связи</translation>
    </message>
    <message>
        <source>KXR_SHIFT: the settings were not saved: %1</source>
        <translation>KXR_SHIFT: настройки не сохранены: %1</translation>
    </message>
    <message>
        <source>AutoStart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Start with the desktop session and start mirroring</source>
        <translation>Запускаться вместе с рабочим столом и сразу начинать передачу</translation>
    </message>
    <message>
        <source>KXR_SHIFT: AutoStart was not changed: %1</source>
        <translation>KXR_SHIFT: автозапуск не изменён: %1</translation>
    </message>
    <message>
        <source>Language: the tool starts again in the one chosen</source>
        <translation>Язык: программа перезапустится на выбранном</translation>
    </message>
    <message>
        <source>KXR_SHIFT: the language was not changed: %1</source>
        <translation>KXR_SHIFT: язык не изменён: %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>KXR_SHIFT needs a desktop session: no display found.</source>
        <translation>KXR_SHIFT требует графического сеанса: дисплей не найден.</translation>
    </message>
    <message>
        <source>KXR_SHIFT: %1 given twice</source>
        <translation>KXR_SHIFT: %1 указан дважды</translation>
    </message>
    <message>
        <source>KXR_SHIFT: %1 (see --help)</source>
        <translation>KXR_SHIFT: %1 (см. --help)</translation>
    </message>
    <message>
        <source>KXR_SHIFT: unknown argument %1 (use --simulate[=FILE], --capture FILE, --capture-anonymous, --trace, --version)</source>
        <translation>KXR_SHIFT: неизвестный аргумент %1 (используйте --simulate[=FILE], --capture FILE, --capture-anonymous, --trace, --version)</translation>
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
        <translation>Запуск: KXR_SHIFT [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]
  --simulate   зеркалирование между виртуальными контроллерами (FILE: сценарий; первый
               контроллер — источник, следующие — приёмники 1–4;
               FILE с окончанием .capture воспроизводит эту запись)
  --capture    записывать в FILE каждый обмен с устройствами, для отчёта об ошибке
  --capture-anonymous  скрыть в записи серийные номера и блок идентификации
  --trace      выводить строки трассировки в stderr
  --version    показать версию и выйти</translation>
    </message>
</context>
</TS>
