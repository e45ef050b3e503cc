<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="zh_CN">
<context>
    <name>Background</name>
    <message>
        <source>整数</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>欢迎访问作者的博客</source>
        <translation>Zum Blog des Autors</translation>
    </message>
</context>
<context>
    <name>drevalo::Form1</name>
    <message>
        <source>访问%1？</source>
        <translation>%1 besuchen</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>分区大小计算器</source>
        <translation>Rechner für Partitionsgrößen</translation>
    </message>
    <message>
        <source>打开复制菜单</source>
        <translation>Öffnet das Kopiermenü</translation>
    </message>
    <message>
        <source>输入数字 %1</source>
        <translation>Gibt die Ziffer %1 ein</translation>
    </message>
    <message>
        <source>最小化窗口</source>
        <translation>Minimiert das Fenster</translation>
    </message>
    <message>
        <source>关闭 Drevalo</source>
        <translation>Schließt Drevalo</translation>
    </message>
    <message>
        <source>NTFS 大小（MB）</source>
        <translation>NTFS-Größe in MB</translation>
    </message>
    <message>
        <source>NTFS 分区应填写的 MB 数</source>
        <translation>Größe in Megabyte für eine NTFS-Partition</translation>
    </message>
    <message>
        <source>FAT32 大小（MB）</source>
        <translation>FAT32-Größe in MB</translation>
    </message>
    <message>
        <source>FAT32 分区应填写的 MB 数</source>
        <translation>Größe in Megabyte für eine FAT32-Partition</translation>
    </message>
    <message>
        <source>分区大小（GB）</source>
        <translation>Größe in GB</translation>
    </message>
    <message>
        <source>以整 GB 为单位的分区大小</source>
        <translation>Partitionsgröße in ganzen Gigabyte</translation>
    </message>
    <message>
        <source>超过 FAT32 的 %1 GB 上限</source>
        <extracomment>%1 is the FAT32 limit in GB, a whole number.</extracomment>
        <translation>Über der %1-GB-Grenze von FAT32</translation>
    </message>
    <message>
        <source>清空所有数值</source>
        <translation>Leert alle Felder</translation>
    </message>
    <message>
        <source>分区大小：%1 GB</source>
        <extracomment>%1 is the size field&apos;s text, digits.</extracomment>
        <translation>Größe: %1 GB</translation>
    </message>
    <message>
        <source>分区大小：空</source>
        <translation>Größe: leer</translation>
    </message>
</context>
<context>
    <name>drevalo::Form2</name>
    <message>
        <source>数据一</source>
        <translation>Größe in GB</translation>
    </message>
    <message>
        <source>数据二</source>
        <translation>FAT32-Größe in MB</translation>
    </message>
    <message>
        <source>数据三</source>
        <translation>NTFS-Größe in MB</translation>
    </message>
    <message>
        <source>复制分区大小（GB）</source>
        <translation>Kopiert die Größe in GB</translation>
    </message>
    <message>
        <source>复制 FAT32 大小（MB）</source>
        <translation>Kopiert die FAT32-Größe in MB</translation>
    </message>
    <message>
        <source>复制 NTFS 大小（MB）</source>
        <translation>Kopiert die NTFS-Größe in MB</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Kopieren</translation>
    </message>
</context>
</TS>
