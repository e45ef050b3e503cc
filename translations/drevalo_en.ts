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
</TS>
