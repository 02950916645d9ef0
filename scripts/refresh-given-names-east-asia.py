#!/usr/bin/env python3
"""Writes resources/detector/gazetteer/given-names-east-asia.txt: Chinese and Korean given names as their romanisations spell
them, which the other lists hold thinly, since the births and the lists of names they come from count few of them and
keep only names of six letters or more.

The names are made from the syllables of the romanisations, not taken from any list of people:
- every syllable of Hanyu Pinyin of three letters or more ("Xin", "Zhou", "Qiang"), as a given name or a family name
  stands alone;
- two syllables of those Chinese given names are most often made of, written as one word ("Xiaoming") or joined by a
  hyphen ("Mei-ling");
- two syllables of those Korean given names are most often made of, in the Revised Romanisation and in the older
  spellings families still use, joined by a hyphen ("Hyun-woo", "Ji-yeon") or written as one word ("Minjun").

Usage: scripts/refresh-given-names-east-asia.py

Leaves out, as the other refresh scripts do, the names the other gazetteer lists hold (towns and firms included) and
every word of the English, German, French or Spanish dictionaries, proper names of the English ones too, so that
common words, brands and towns stay out ("Long", "Fang", "Sang", "Bin").
"""
import itertools
import pathlib

from gazetteer_lists import GAZETTEER, world_script

HEADER = """# Chinese and Korean given names as their romanisations spell them, made from the syllables of Hanyu Pinyin and of
# the Korean romanisations (scripts/refresh-given-names-east-asia.py), less the names the other lists hold and those
# that are words of English, German, French or Spanish.
"""
OTHER_LISTS = ["given-names.txt", "given-names-more.txt", "given-names-world.txt", "given-names-words.txt",
               "given-names-europe.txt", "surnames.txt", "surnames-more.txt", "organizations.txt", "never-names.txt",
               "nouns-bare-de.txt", "places-words.txt", "places.txt", "places-more.txt", "places-world.txt"]

# The syllables of Hanyu Pinyin, without tones.
PINYIN = """
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao ce cen ceng cha
chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui chun chuo ci cong cou cu cuan cui
cun cuo da dai dan dang dao de dei den deng di dian diao die ding diu dong dou du duan dui dun duo e ei en eng er fa
fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai
han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu
ju juan jue jun ka kai kan kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao le lei
leng li lia lian liang liao lie lin ling liu long lou lu luan lun luo lyu lüe ma mai man mang mao me mei men meng mi
mian miao mie min ming miu mo mou mu na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou
nu nuan nuo nü nüe o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao
qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo sa sai san sang sao se
sen seng sha shai shan shang shao she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou
su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei
wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong
you yu yuan yue yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu
zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo
""".split()

# The syllables Chinese given names are most often made of.
CHINESE_GIVEN = """
an bao bin bo chao chen cheng chun dan de dong en fang fei feng gang guang guo hai han hao heng hong hua huan hui jia
jian jiang jie jin jing jun kai kang lan lei li liang lin ling long lu mei min ming na nan ning peng ping qi qian qiang
qing rong rui shan sheng shu song tao tian ting wei wen xi xia xiang xiao xin xing xiu xu xuan xue yan yang yao yi yin
ying yong yu yuan yue yun ze zhen zheng zhi zhong zhu zi
""".split()

# The syllables Korean given names are most often made of, in the Revised Romanisation and the older spellings.
KOREAN_GIVEN = """
a ah bin bo byung byeong chan cheol chul da dong eun gi gyu gyeong ha han hee ho hoon hun hwa hwan hye hyo hyuk hyun
hyeon il in ja jae jeong ji jin jong joo joon ju jun jung ki kwang kyu kyung mi min myung myeong na nam ok ra ran ri
rin sang seo seok seon seong seul seung si sik so soo sook su suk sun sung tae won woo wook ye yeon yeong yong yoo
yoon young yu yun
""".split()


def main():
    world = world_script()
    known = world.words() | set().union(*(world.gazetteer(n) for n in OTHER_LISTS))
    names = {s for s in PINYIN if len(s) >= 3 and s.isascii()}
    for syllables in (CHINESE_GIVEN, KOREAN_GIVEN):
        for first, second in itertools.product(syllables, repeat=2):
            names.add(first + "-" + second)
            # Written as one word only where the joint cannot be read another way ("Minjun", not "Inan").
            if len(first) >= 2 and len(second) >= 2 and second[0] not in "aeiouy":
                names.add(first + second)
    kept = sorted(n for n in names if len(n) >= 3 and n not in known and n.replace("-", "") not in known)
    (GAZETTEER / "given-names-east-asia.txt").write_text(HEADER + "".join(n + "\n" for n in kept), encoding="utf-8")


if __name__ == "__main__":
    main()
