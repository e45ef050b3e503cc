<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Background</name>
    <message>
        <source>整数</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>欢迎访问作者的博客</source>
        <translation>Visit the author&apos;s blog</translation>
    </message>
</context>
<context>
    <name>drevalo::Form1</name>
    <message>
        <source>访问%1？</source>
        <translation>Visit %1?</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>drevalo::Form2</name>
    <message>
        <source>数据一</source>
        <translation>Size in GB</translation>
    </message>
    <message>
        <source>数据二</source>
        <translation>FAT32 size in MB</translation>
    </message>
    <message>
        <source>数据三</source>
        <translation>NTFS size in MB</translation>
    </message>
</context>
</TS>
