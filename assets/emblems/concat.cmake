# cmake -DOUT=file -DPARTS="a;b" -P concat.cmake: OUT becomes the parts, one after the other.
set(_text "")
foreach(_p IN LISTS PARTS)
    file(READ ${_p} _part)
    string(APPEND _text "${_part}")
endforeach()
file(WRITE ${OUT} "${_text}")
