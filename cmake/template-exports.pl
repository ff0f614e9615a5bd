#!/usr/bin/perl
# Writes the module-definition file that exports, from the library's DLL, the members of its template
# instances that GCC compiles inline and so leaves out of the export table: every function and static
# data member the objects define of the procedure template (and its instances' virtual tables), the
# reference and replaceable members, the structure references, the keyed arrays and the multiports,
# that no dllexport exports already.
#   template-exports.pl OUTPUT.def OBJECT...
# Reads the COFF symbol tables itself: the cross nm takes minutes over objects of tens of thousands
# of sections. The names sorted, so that the file and the DLL do not depend on the order of the objects.
use strict;
use warnings;

my ($output, @objects) = @ARGV;
die "usage: $0 OUTPUT.def OBJECT...\n" unless defined $output && @objects;

# Mangled names of members (const or not) of the families' instances, and the procedure template
# instances' virtual tables (the two of each in one table) and the thunks the second one calls.
my $families = qr/^(?:_ZNK?(?:20QX_ProcedureTemplate|11QX_External|10QX_Virtual|25QX_GLOBALSTRUCTUREREFNAME|12QX_MULTIPORT|\d+QX_ARRAY_[SI]+)I|_ZTV20QX_ProcedureTemplateI|_ZThn\d+_NK?20QX_ProcedureTemplateI)/;

my (%names, %exported);
for my $object (@objects) {
    open(my $in, '<:raw', $object) or die "$object: $!\n";
    local $/;
    my $data = <$in>;
    close($in);

    # The plain header, or the big-object one that objects of more than 65535 sections carry.
    my ($symbols, $count, $size, $table);
    my ($machine, $sections) = unpack('v v', $data);
    if ($machine == 0x8664) {
        (undef, undef, undef, $symbols, $count, my $optional) = unpack('v v V V V v', $data);
        ($size, $table) = (18, 20 + $optional);
    } elsif ($machine == 0 && $sections == 0xFFFF && unpack('x6 v', $data) == 0x8664) {
        ($sections, $symbols, $count) = unpack('x44 V V V', $data);
        ($size, $table) = (20, 56);
    } else {
        die "$object: not an x86-64 COFF object\n";
    }
    my $strings = $symbols + $count * $size;

    # What the compiler exports already, by the linker directives of dllexport.
    for my $n (0 .. $sections - 1) {
        my $header = substr($data, $table + $n * 40, 40);
        next unless unpack('Z8', $header) eq '.drectve';
        my ($length, $start) = unpack('x16 V V', $header);
        my $directives = substr($data, $start, $length);
        $exported{$2} = 1 while $directives =~ /-export:("?)([^",\s]+)\1/g;
    }

    for (my $i = 0; $i < $count; ++$i) {
        my $at = $symbols + $i * $size;
        my ($short, $offset) = unpack('V V', substr($data, $at, 8));
        my ($section, $class, $aux) = $size == 18 ? unpack('x12 s x2 C C', substr($data, $at, 18))
                                                   : unpack('x12 l x2 C C', substr($data, $at, 20));
        $i += $aux;
        # Defined external symbols; data where their section holds no code.
        next unless $class == 2 && $section > 0 && $section <= $sections;
        my $name;
        if ($short == 0) {
            my $end = index($data, "\0", $strings + $offset);
            $name = substr($data, $strings + $offset, $end - $strings - $offset);
        } else {
            ($name) = unpack('Z8', substr($data, $at, 8));
        }
        next unless $name =~ $families;
        my $code = unpack('V', substr($data, $table + ($section - 1) * 40 + 36, 4)) & 0x20;
        $names{$name} = $code ? '' : ' DATA';
    }
}

# Into the export table alone: no user links to them, GCC compiling them inline wherever they are used,
# and in the import library they would quadruple its size and double the link's memory.
delete @names{keys %exported};
open(my $out, '>:raw', "$output.new") or die "$output.new: $!\n";
print $out "EXPORTS\n", map { "    $_$names{$_} PRIVATE\n" } sort keys %names;
close($out) or die "$output.new: $!\n";
rename("$output.new", $output) or die "$output: $!\n";
