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
        <translation>Visit %1</translation>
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
    <message>
        <source>分区大小计算器</source>
        <translation>Partition size calculator</translation>
    </message>
    <message>
        <source>打开复制菜单</source>
        <translation>Opens the copy menu</translation>
    </message>
    <message>
        <source>输入数字 %1</source>
        <translation>Enters the digit %1</translation>
    </message>
    <message>
        <source>最小化窗口</source>
        <translation>Minimizes the window</translation>
    </message>
    <message>
        <source>关闭 Drevalo</source>
        <translation>Closes Drevalo</translation>
    </message>
    <message>
        <source>NTFS 大小（MB）</source>
        <translation>NTFS size in MB</translation>
    </message>
    <message>
        <source>NTFS 分区应填写的 MB 数</source>
        <translation>Size in megabytes to give for an NTFS partition</translation>
    </message>
    <message>
        <source>FAT32 大小（MB）</source>
        <translation>FAT32 size in MB</translation>
    </message>
    <message>
        <source>FAT32 分区应填写的 MB 数</source>
        <translation>Size in megabytes to give for a FAT32 partition</translation>
    </message>
    <message>
        <source>分区大小（GB）</source>
        <translation>Size in GB</translation>
    </message>
    <message>
        <source>以整 GB 为单位的分区大小</source>
        <translation>Partition size in whole gigabytes</translation>
    </message>
    <message>
        <source>超过 FAT32 的 %1 GB 上限</source>
        <extracomment>%1 is the FAT32 limit in GB, a whole number.</extracomment>
        <translation>Above the %1 GB limit of FAT32</translation>
    </message>
    <message>
        <source>清空所有数值</source>
        <translation>Empties all fields</translation>
    </message>
    <message>
        <source>分区大小：%1 GB</source>
        <extracomment>%1 is the size field&apos;s text, digits.</extracomment>
        <translation>Size: %1 GB</translation>
    </message>
    <message>
        <source>分区大小：空</source>
        <translation>Size: empty</translation>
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
    <message>
        <source>复制分区大小（GB）</source>
        <translation>Copies the size in GB</translation>
    </message>
    <message>
        <source>复制 FAT32 大小（MB）</source>
        <translation>Copies the FAT32 size in MB</translation>
    </message>
    <message>
        <source>复制 NTFS 大小（MB）</source>
        <translation>Copies the NTFS size in MB</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
</context>
</TS>
