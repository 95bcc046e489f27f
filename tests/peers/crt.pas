{ A stand-in for the DOS Crt unit, enough for the Pascal source that klim writes: Write to the
  screen goes into an 80 x 25 page of character and attribute bytes, which goes to SCREEN.DMP in
  the current directory when the program ends. Like the DOS unit, Write takes BEL, BS, LF and CR
  as controls and every other byte as a character; it wraps at column 80 (where the DOS unit would
  also scroll the window at its last cell). }
unit Crt;

interface

var
  TextAttr: Byte;

procedure ClrScr;
procedure GotoXY(X, Y: Byte);

implementation

const
  Columns = 80;
  Rows = 25;

var
  Page: array[0..Rows * Columns * 2 - 1] of Byte;
  CurX, CurY: Integer;

procedure Fill(Attr: Byte);
var
  I: Integer;
begin
  for I := 0 to Rows * Columns - 1 do
  begin
    Page[2 * I] := 32;
    Page[2 * I + 1] := Attr;
  end;
end;

procedure ClrScr;
begin
  Fill(TextAttr);
  CurX := 1;
  CurY := 1;
end;

procedure GotoXY(X, Y: Byte);
begin
  if (X < 1) or (X > Columns) or (Y < 1) or (Y > Rows) then Exit;
  CurX := X;
  CurY := Y;
end;

procedure PutChar(C: Char);
var
  Offset: Integer;
begin
  case C of
    #7: Exit;
    #8: begin if CurX > 1 then Dec(CurX); Exit; end;
    #10: begin if CurY < Rows then Inc(CurY); Exit; end;
    #13: begin CurX := 1; Exit; end;
  end;
  if CurY <= Rows then
  begin
    Offset := ((CurY - 1) * Columns + CurX - 1) * 2;
    Page[Offset] := Ord(C);
    Page[Offset + 1] := TextAttr;
  end;
  Inc(CurX);
  if CurX > Columns then
  begin
    CurX := 1;
    Inc(CurY);
  end;
end;

procedure CrtWrite(var F: TextRec);
var
  I: Integer;
begin
  for I := 0 to F.BufPos - 1 do PutChar(F.BufPtr^[I]);
  F.BufPos := 0;
end;

procedure CrtClose(var F: TextRec);
begin
  F.Mode := fmClosed;
end;

procedure CrtOpen(var F: TextRec);
begin
  F.InOutFunc := @CrtWrite;
  F.FlushFunc := @CrtWrite;
  F.CloseFunc := @CrtClose;
end;

procedure Dump;
var
  DumpFile: File;
begin
  Assign(DumpFile, 'SCREEN.DMP');
  Rewrite(DumpFile, 1);
  BlockWrite(DumpFile, Page, SizeOf(Page));
  Close(DumpFile);
end;

initialization
  TextAttr := 7;
  Fill(7);
  CurX := 1;
  CurY := 1;
  Assign(Output, '');
  TextRec(Output).OpenFunc := @CrtOpen;
  Rewrite(Output);

finalization
  Flush(Output);
  Dump;
end.
