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
        <translation>%1 besuchen?</translation>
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
</context>
</TS>
